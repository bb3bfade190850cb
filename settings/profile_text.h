// The private profile (INI) format as the Windows profile functions read and write it, on the
// text of a whole file: for systems that lack those functions.
//
// Reading: section and key names match without regard to ASCII case; blanks (space, tab) around
// names and values do not count; a value wholly inside "..." or '...' loses the quotes. Lines may
// end in CR LF, LF or CR. A line that starts with ';' is a comment, and a line without '=' is no
// key. Only the first section of a name counts, and in it the first key of a name; later
// duplicates are kept in the file but never read or changed. Keys above the first section
// belong to none. A UTF-8 byte order mark at the start is not part of the first line.
//
// Writing changes as little as it can: every line but the one replaced or added stays
// byte for byte. A replaced key keeps its line's spelling and layout up to its value. A new key
// goes right after the last key of its section (or after the section line), a new section at
// the end of the file; both as Windows writes them, "[NAME]" and "KEY=value" with CR LF. A file
// whose last line lacks a line end gets CR LF there before anything is added after it.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

// The whole value of key in section, quotes removed; "" when the section or key is missing.
std::string ProfileLookup(std::string_view text, std::string_view section, std::string_view key);

// The file text with key in section set to value, adding the section or key when missing.
std::string ProfileReplace(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace tavrik
