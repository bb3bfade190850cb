// News of the desktop's layout and scale: RandR's screen, CRTC and output changes, and a changed
// Xft.dpi in the root window's resources.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace tavrik::x11 {

// Calls back once the event loop is idle after the monitors or the desktop's Xft.dpi changed;
// a burst of changes (a new mode is several RandR events, a docked laptop may bring a new
// density with it) makes one call.
class DisplayWatch {
 public:
  DisplayWatch(Display* display, std::function<void()> changed);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

 private:
  static int OnSystemEvent(void* event, void* self);
  static void Report(void* self);
  bool IsLayoutChange(XEvent& event) const;
  bool IsDensityChange(const XEvent& event) const;

  Display* display_;
  std::function<void()> changed_;
  int randr_event_base_ = -1;
  bool layout_changed_ = false;
};

}  // namespace tavrik::x11
