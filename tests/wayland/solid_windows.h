// Native windows of one colour each on a compositor rig, opened and placed as their user would,
// and found on the screen as a person sees them, the compositor's frame included.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "driver/compositor.h"
#include "driver/process.h"
#include "driver/sway_socket.h"
#include "platform/platform.h"

namespace e2e {

struct SolidWindow {
  const char* title;
  std::uint32_t colour;
  int width, height;
  int sway_x, sway_y;  // where a sway user puts it floating, by command; KWin places it itself
};
// Neither colour is any compositor's own; on KWin the second opens inside the first.
inline constexpr SolidWindow kFirstWindow{"Follow first", 0xD02090, 400, 300, 100, 100};
inline constexpr SolidWindow kSecondWindow{"Follow second", 0x20C060, 300, 200, 600, 300};

class SolidWindows {
 public:
  explicit SolidWindows(Compositor& compositor) : compositor_(compositor) {}

  // Opens the window, a native one or one of Xwayland's, and returns once the screen shows it
  // whole; false if it never does.
  bool Open(const SolidWindow& window, bool through_xwayland = false);
  void Close(const SolidWindow& window) { open_.erase(window.title); }

  // The window as the screen shows it now: its content grown by whatever the compositor drew
  // around it. Empty when it does not show.
  std::optional<tavrik::PixelRect> SeenOnScreen(const SolidWindow& window);
  // Clicks where the window shows, a little inside its visible top-left corner.
  bool ClickOn(const SolidWindow& window);

 private:
  Compositor& compositor_;
  std::map<std::string, std::unique_ptr<ChildProcess>> open_;
};

}  // namespace e2e
