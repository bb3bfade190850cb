// News of the desktop's scale setting: a changed Xft.dpi in the root window's resources.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace tavrik::x11 {

// Calls back once the event loop is idle after the desktop changed its Xft.dpi.
class DensityWatch {
 public:
  DensityWatch(Display* display, std::function<void()> changed);
  ~DensityWatch();
  DensityWatch(const DensityWatch&) = delete;
  DensityWatch& operator=(const DensityWatch&) = delete;

 private:
  static int OnSystemEvent(void* event, void* self);
  static void Report(void* self);

  Display* display_;
  std::function<void()> changed_;
};

}  // namespace tavrik::x11
