// Runs one command on the system the end-to-end suites run their programs on (the Debian root
// TAVRIK_E2E_SYSTEM_ROOT names, else this machine), entered as the suites enter it, and ends
// with its status: for a set-up that must be made by that system's own programs, such as a
// Wine prefix made by the root's Wine.
//
//   tavrik_in_system_root COMMAND [ARGUMENT...]
#include <sys/wait.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "driver/process.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " COMMAND [ARGUMENT...]\n";
    return 2;
  }
  constexpr int kTimeoutMs = 15 * 60 * 1000;  // a first Wine start on a loaded machine included
  try {
    // Its output is this program's own (/dev/stdout reopened in the child is the same file).
    e2e::ChildProcess command(
        {std::vector<std::string>(argv + 1, argv + argc), {}, "", "/dev/stdout"});
    int status = 0;
    if (!command.WaitForExit(status, kTimeoutMs)) {
      std::cerr << argv[1] << " still ran after " << kTimeoutMs / 1000 << " s\n";
      return 1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::cerr << argv[1] << " ended by signal " << WTERMSIG(status) << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
