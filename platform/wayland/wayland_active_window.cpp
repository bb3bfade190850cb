/*
 * Chooses the source of the active window by trying KDE, then sway, and falls back to one that
 * reports no window, so the caller gets an object to ask in each case.
 */
#include "platform/wayland/wayland_active_window.h"

#include <cstdlib>

#include "platform/wayland/kde_active_window.h"
#include "platform/wayland/sway_active_window.h"

namespace tavrik::wayland {
namespace {

// A compositor that tells no program which window is active.
class NoActiveWindow final : public ActiveWindowSource {
 public:
  WindowRef Active() override { return 0; }
  void ReadTitle(WindowRef, std::string& title) override { title.clear(); }
  std::optional<PixelRect> OuterRect(WindowRef) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<ActiveWindowSource> OpenActiveWindowSource(wl_display* display) {
  if (auto kde = KdeActiveWindow::Open(display)) return kde;
  const char* sway_socket = std::getenv("SWAYSOCK");
  // An unset or empty variable skips sway, and a socket that fails to open falls through to the
  // last return.
  if (sway_socket != nullptr && *sway_socket != '\0') {
    if (auto sway = SwayActiveWindow::Open(sway_socket)) return sway;
  }
  return std::make_unique<NoActiveWindow>();
}

}  // namespace tavrik::wayland
