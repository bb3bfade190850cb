// What happens to an exception nobody catches. The program throws none of its own; only the
// standard library could, on running out of memory. libstdc++'s default handler would name
// the exception's type on stderr, which a windows-subsystem program does not have, and it
// brings its type-name demangler, about 45 KB, into the executable. Ending at once is what
// the default handler does after printing. (Linked into the executable itself, ahead of the
// standard library, so that the library's own handler is never pulled in.)
#include <cstdlib>

#if defined(__GLIBCXX__)

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
#endif
