// Timer1 as a wall-clock timer: each start arms one tick for the moment on the system clock that
// lies `delay` ahead, so the tick lands on the second the core aimed at whatever that clock does.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace tavrik::x11 {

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
  // Ticks at once, as when the time zone changed; the tick re-times the next one itself.
  void TickNow();

 private:
  static void Ready(int fd, void* self);
  static void Due(void* self);
  void Tick();
  void Disarm();

  ClockEvents* events_ = nullptr;
  // A timerfd on CLOCK_REALTIME, or -1 where none could be made and FLTK's timeouts serve.
  int fd_ = -1;
  // Whether the kernel still holds a tick for us: a tick that fired owes no call to stop it.
  bool armed_ = false;
};

}  // namespace tavrik::x11
