#include "platform/wayland/back_end_choice.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/x11/profile/settings_folder.h"
#ifndef TAVRIK_WITHOUT_WAYLAND
#include "platform/wayland/layer_shell_probe.h"
#endif

namespace tavrik {
namespace {

constexpr std::string_view kOption = "--backend=";
constexpr char kVariable[] = "TAVRIK_BACKEND";
constexpr char kProgram[] = "tavrik-wayland";

std::optional<BackEnd> Named(std::string_view name) {
  if (name == "x11") return BackEnd::kX11;
  if (name == "wayland") return BackEnd::kWayland;
  return std::nullopt;
}

}  // namespace

std::optional<BackEnd> ForcedBackEnd(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kOption.size()) == kOption)
      return Named(argument.substr(kOption.size()));
  }
  if (const char* value = std::getenv(kVariable)) return Named(value);
  return std::nullopt;
}

std::string WaylandProgramBeside(const std::string& executable_folder) {
  const std::string folder = executable_folder == "/" ? "" : executable_folder;
  for (const std::string& path : {folder + "/" + kProgram, folder + "/../libexec/" + kProgram}) {
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

namespace {

bool WaylandChosenByDesktop() {
#ifdef TAVRIK_WITHOUT_WAYLAND
  return false;
#else
  return CompositorOffersLayerShell();
#endif
}

}  // namespace

void BecomeChosenBackEnd(int argc, char** argv) {
  const std::optional<BackEnd> forced = ForcedBackEnd(argc, argv);
  if (forced == BackEnd::kX11) return;
  const std::string program = WaylandProgramBeside(ExecutableFolder());
  // Forced, it fails as the Wayland program itself does on a compositor without layer-shell;
  // unforced, its absence (tavrik without the tavrik-wayland package) is no fault.
  if (forced == BackEnd::kWayland && program.empty()) {
    std::fputs(
        "tavrik: the Wayland back-end (tavrik-wayland) is not installed; run tavrik "
        "--backend=x11\n",
        stderr);
    std::exit(1);
  }
  if (!forced && (program.empty() || !WaylandChosenByDesktop())) return;
  ::execv(program.c_str(), argv);
  std::perror("tavrik: cannot start the Wayland back-end");
}

}  // namespace tavrik
