// The active window as follow mode sees it on a Wayland desktop: whatever the compositor tells
// of it, kept from the compositor's events so that a follow step on a still desktop asks nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

struct wl_display;

namespace tavrik::wayland {

// One compositor's account of the active window. Rectangles are outer edges in the pixels of
// the compositor's global layout, where the back-end places the watch.
class ActiveWindowSource {
 public:
  virtual ~ActiveWindowSource() = default;

  // 0 when no window is active or the compositor no longer says.
  virtual WindowRef Active() = 0;
  // Into `title`, which keeps its room from one step to the next; empty for a window not known.
  virtual void ReadTitle(WindowRef window, std::string& title) = 0;
  virtual std::optional<PixelRect> OuterRect(WindowRef window) = 0;

  // A descriptor that turns readable when the compositor has news for this source, for the
  // back-end's main loop to watch; -1 when the news comes over the Wayland connection itself,
  // or when the source has lost its compositor.
  virtual int EventFd() const { return -1; }
  // Takes in what has arrived on EventFd, without waiting.
  virtual void Dispatch() {}
};

// KWin's window list where the compositor grants it, else sway's IPC socket named by
// SWAYSOCK, else a source that never knows an active window: the watch then stays put.
std::unique_ptr<ActiveWindowSource> OpenActiveWindowSource(wl_display* display);

}  // namespace tavrik::wayland
