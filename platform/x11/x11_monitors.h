// The desktop's monitors, and news of their changes, from RandR and Xinerama.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace tavrik::x11 {

// RandR 1.5 monitors when it lists more than one (nested and older servers list only the
// first), else the Xinerama heads with head 0 as the primary, else the whole screen; RandR
// marks its primary output's monitor.
std::vector<Monitor> ListMonitors(Display* display);

// Calls back once the event loop is idle after RandR reports a change of the screen's
// layout; several changes in a row make one call.
class MonitorWatch {
 public:
  MonitorWatch(Display* display, std::function<void()> changed);
  ~MonitorWatch();
  MonitorWatch(const MonitorWatch&) = delete;
  MonitorWatch& operator=(const MonitorWatch&) = delete;

 private:
  static int OnSystemEvent(void* event, void* self);
  static void Report(void* self);

  Display* display_;
  std::function<void()> changed_;
  int event_base_ = -1;
};

}  // namespace tavrik::x11
