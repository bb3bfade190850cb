/*
 * Settles which back-end runs and, for Wayland, replaces this process with the other program. A
 * command-line choice outranks the environment variable, and the compositor is asked only when
 * neither has decided.
 */
#include "platform/linux/back_end_choice.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#ifndef TAVRIK_WITHOUT_WAYLAND
#include "platform/linux/layer_shell_probe.h"
#endif

namespace tavrik {
namespace {

constexpr char kVariable[] = "TAVRIK_BACKEND";
constexpr char kProgram[] = "tavrik-wayland";

bool WaylandChosenByDesktop() {
#ifdef TAVRIK_WITHOUT_WAYLAND
  return false;
#else
  return CompositorOffersLayerShell();
#endif
}

}  // namespace

std::optional<BackEnd> BackEndNamed(std::string_view name) {
  if (name == "x11") return BackEnd::kX11;
  if (name == "wayland") return BackEnd::kWayland;
  return std::nullopt;
}

std::optional<BackEnd> ForcedBackEnd(std::optional<BackEnd> option) {
  if (option) return option;
  // An unknown value here counts as no choice, whereas ReadLaunchOptions refuses an unknown name
  // given to --backend.
  if (const char* value = std::getenv(kVariable)) return BackEndNamed(value);
  return std::nullopt;
}

std::string WaylandProgramBeside(const std::string& executable_folder) {
#ifdef TAVRIK_WITHOUT_WAYLAND
  (void)executable_folder;
  return "";
#else
  // The root folder is turned into an empty prefix because the slash is added below, giving
  // /tavrik-wayland and not a doubled slash.
  const std::string folder = executable_folder == "/" ? "" : executable_folder;
  for (const std::string& path : {folder + "/" + kProgram, folder + "/../libexec/" + kProgram}) {
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
#endif
}

void BecomeChosenBackEnd(std::optional<BackEnd> forced, const std::string& wayland_program,
                         char** argv) {
  if (forced == BackEnd::kX11) return;
  // Forced, it fails as the Wayland program itself does on a compositor without layer-shell;
  // unforced, its absence (tavrik without the tavrik-wayland package) is no fault.
  if (forced == BackEnd::kWayland && wayland_program.empty()) {
    std::fputs(
        "tavrik: the Wayland back-end (tavrik-wayland) is not installed; run tavrik "
        "--backend=x11\n",
        stderr);
    std::exit(1);
  }
  // The installed program is tested first, so the compositor is not contacted when there is
  // nothing to become.
  if (!forced && (wayland_program.empty() || !WaylandChosenByDesktop())) return;
  ::execv(wayland_program.c_str(), argv);
  // execv comes back only when it has failed; after the message, control returns to the caller.
  std::perror("tavrik: cannot start the Wayland back-end");
}

}  // namespace tavrik
