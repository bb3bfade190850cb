/*
 * Turns the command line into a LaunchOptions, then either prints an answer and exits or hands the
 * options back. Reading is kept apart from acting: ReadLaunchOptions neither prints nor exits, and
 * AnswerOrRun does both according to the action it finds.
 */
#include "platform/linux/launch_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "product_info.h"

namespace tavrik {
namespace {

// The equals sign belongs to the prefix, so a bare --backend does not match it and gets a message
// of its own.
constexpr std::string_view kBackendOption = "--backend=";

// Starts from a fresh LaunchOptions, so a back-end read from an earlier argument is not carried
// into the refusal.
LaunchOptions Refuse(std::string line) {
  LaunchOptions refused;
  refused.action = LaunchOptions::Action::kRefuse;
  refused.refusal = std::move(line);
  return refused;
}

}  // namespace

// Arguments are read left to right, and the first help, version or mistake ends the reading:
// "--help --bogus" answers with help, "--bogus --help" with a refusal. When --backend=x11 is
// followed by --backend=wayland, the later one wins. With no arguments the defaults stand: run,
// with no back-end chosen.
LaunchOptions ReadLaunchOptions(int argc, char** argv) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.action = LaunchOptions::Action::kHelp;
      return options;
    }
    if (argument == "--version") {
      options.action = LaunchOptions::Action::kVersion;
      return options;
    }
    // substr cuts the length to what is there, so an argument shorter than the prefix simply
    // compares unequal.
    if (argument.substr(0, kBackendOption.size()) == kBackendOption) {
      const std::string_view name = argument.substr(kBackendOption.size());
      options.backend = BackEndNamed(name);
      if (!options.backend) {
        return Refuse("tavrik: unknown back-end '" + std::string(name) +
                      "' (x11 or wayland); see tavrik --help");
      }
      continue;
    }
    if (argument == "--backend") {
      return Refuse("tavrik: --backend needs a value: --backend=x11 or --backend=wayland");
    }
    return Refuse("tavrik: unknown option '" + std::string(argument) + "'; see tavrik --help");
  }
  return options;
}

// Only the last line depends on wayland_installed; the usage names both back-ends either way.
std::string HelpText(bool wayland_installed) {
  std::string text =
      "Usage: tavrik [--backend=x11|wayland]\n"
      "A tiny desktop clock: a pixel-art wristwatch above the other windows.\n"
      "Drag it with the left button; right-click it for its menu.\n"
      "\n"
      "  --backend=x11      show the watch through X11 (under Xwayland on a Wayland desktop)\n"
      "  --backend=wayland  show it as a layer surface of the Wayland compositor\n"
      "  -h, --help         show this help and exit\n"
      "  --version          show the version and exit\n"
      "\n"
      "Without --backend, TAVRIK_BACKEND=x11 or wayland in the environment chooses; else the\n"
      "Wayland back-end runs where the compositor offers layer-shell and X11 elsewhere.\n";
  text += wayland_installed ? "Back-ends here: x11, wayland.\n"
                            : "Back-ends here: x11 (the Wayland one, tavrik-wayland, is not "
                              "installed).\n";
  return text;
}

std::string VersionText() { return std::string("tavrik ") + kProductVersion + "\n"; }

LaunchOptions AnswerOrRun(int argc, char** argv, bool wayland_installed) {
  const LaunchOptions options = ReadLaunchOptions(argc, argv);
  switch (options.action) {
    case LaunchOptions::Action::kRun:
      return options;
    case LaunchOptions::Action::kHelp:
      std::fputs(HelpText(wayland_installed).c_str(), stdout);
      // std::exit does not unwind the stack, so destructors of the callers' local objects do not
      // run on these paths.
      std::exit(0);
    case LaunchOptions::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      std::exit(0);
    case LaunchOptions::Action::kRefuse:
      std::fputs((options.refusal + "\n").c_str(), stderr);
      std::exit(2);
  }
  // Reached only if the action holds none of the listed values; it gives the function a return on
  // that path too.
  return options;
}

}  // namespace tavrik
