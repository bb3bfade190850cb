// Timer1 over GLib's one-shot timeouts, which run on the monotonic clock: the core works out
// each delay from the wall clock, so a step of the wall clock never leaves a tick waiting.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace tavrik::wayland {

class Timer {
 public:
  ~Timer();
  void Attach(ClockEvents& events) { events_ = &events; }
  // Arms one tick `delay` from now, replacing a waiting one.
  void Start(std::chrono::milliseconds delay);
  void Stop();
  // The waiting tick at once, as when the zone changed.
  void TickNow();

 private:
  static int Fire(void* self);

  ClockEvents* events_ = nullptr;
  unsigned source_ = 0;  // the waiting GLib timeout, 0 for none
};

}  // namespace tavrik::wayland
