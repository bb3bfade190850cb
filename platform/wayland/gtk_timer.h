// Timer1 in GLib's main loop: the shared tick and clock-step timerfds waited on by one GLib
// source of our own, so a step of the wall clock or a resume wakes the watch at once. Where
// no timerfd could be had the same source times the tick on the monotonic clock. The source
// lives as long as the timer and is only re-armed, so a tick allocates nothing.
#pragma once

#include <chrono>

#include "platform/platform.h"
#include "platform/posix/tick_timer.h"

typedef struct _GSource GSource;

namespace tavrik::wayland {

class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Attach(ClockEvents& events) { clock_.Attach(events); }
  // Arms one tick `delay` from now, replacing a waiting one.
  void Start(std::chrono::milliseconds delay);
  void Stop();
  // Ticks at once, as when the zone changed; the tick re-times the next one itself.
  void TickNow() { clock_.Tick(); }

 private:
  friend struct TimerSource;

  TickTimer clock_;
  GSource* source_;
};

}  // namespace tavrik::wayland
