// Timer1 on the wall clock, for the event loops of Linux: a timerfd armed for the moment on the
// system clock that lies `delay` ahead, so the tick lands on the second the core aimed at
// whatever that clock does. The back-end waits on Descriptor() in its own loop and calls
// Readable() when it can be read.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace tavrik {

class WallClockTimer {
 public:
  WallClockTimer();
  ~WallClockTimer();
  WallClockTimer(const WallClockTimer&) = delete;
  WallClockTimer& operator=(const WallClockTimer&) = delete;

  // A timerfd on CLOCK_REALTIME, or -1 where none could be made and the loop's own timeouts
  // must serve.
  int Descriptor() const { return fd_; }
  void Attach(ClockEvents& events) { events_ = &events; }

  // Arms one tick `delay` from now, replacing a waiting one; false when the descriptor could
  // not be armed, so the caller's fallback is to time it.
  bool Start(std::chrono::milliseconds delay);
  void Stop();
  // The descriptor is readable: the tick is due, or the clock was set or the machine resumed.
  // Either way it ticks, and that tick reads the new time and re-times the next.
  void Readable();
  // Ticks at once, as when the time zone changed.
  void Tick();

 private:
  void Disarm();

  ClockEvents* events_ = nullptr;
  int fd_ = -1;
  // Whether the kernel still holds a tick for us: a tick that fired owes no call to stop it.
  bool armed_ = false;
};

}  // namespace tavrik
