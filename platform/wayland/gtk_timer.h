// Timer1 over one GLib source on the monotonic clock: the core works out each delay from the
// wall clock, so a step of the wall clock never leaves a tick waiting. The source lives as long
// as the timer and is only re-armed, so a tick allocates nothing.
#pragma once

#include <chrono>

#include "platform/platform.h"

typedef struct _GSource GSource;

namespace tavrik::wayland {

class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Attach(ClockEvents& events) { events_ = &events; }
  // Arms one tick `delay` from now, replacing a waiting one.
  void Start(std::chrono::milliseconds delay);
  void Stop();
  // The waiting tick at once, as when the zone changed or it is due.
  void TickNow();

 private:
  ClockEvents* events_ = nullptr;
  GSource* source_;
};

}  // namespace tavrik::wayland
