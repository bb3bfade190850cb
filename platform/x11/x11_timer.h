// Timer1 in FLTK's loop: the shared tick and clock-step timerfds waited on with Fl::add_fd,
// and FLTK's own timeouts only where no timerfd could be had.
#pragma once

#include <chrono>

#include "platform/platform.h"
#include "platform/posix/tick_timer.h"

namespace tavrik::x11 {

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
  // Ticks at once, as when the time zone changed; the tick re-times the next one itself.
  void TickNow() { clock_.Tick(); }

 private:
  static void TickReady(int fd, void* self);
  static void StepReady(int fd, void* self);
  static void Due(void* self);

  TickTimer clock_;
};

}  // namespace tavrik::x11
