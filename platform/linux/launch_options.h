// The command line of the Linux programs: what `tavrik --help` lists, and the one-line answer
// to anything else. The watch itself takes no arguments; the options only choose how it starts.
#pragma once

#include <optional>
#include <string>

#include "platform/linux/back_end_choice.h"

namespace tavrik {

struct LaunchOptions {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::optional<BackEnd> backend;  // --backend=…, when given
  std::string refusal;             // with kRefuse: the line that says what is wrong
};

// Reads argv[1..]; the first option not understood makes the answer kRefuse.
LaunchOptions ReadLaunchOptions(int argc, char** argv);

// The text of --help: the options, and the back-ends this installation has.
std::string HelpText(bool wayland_installed);
// The text of --version.
std::string VersionText();

// Answers --help, --version and options not understood, and returns only when the watch is
// to start: exit status 0 after an answer, 2 after a refusal (written in one line to stderr).
LaunchOptions AnswerOrRun(int argc, char** argv, bool wayland_installed);

}  // namespace tavrik
