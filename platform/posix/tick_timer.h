// Timer1 for the event loops of Linux: the tick on a timerfd of the monotonic clock, which
// neither a step of the wall clock nor a libfaketime clock can stretch or stop, and a second
// timerfd that wakes the watch the moment the wall clock is set or the machine resumes, so the
// hands are right at once. The back-end waits on both descriptors in its own loop and calls
// the matching Readable when one can be read.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace tavrik {

class TickTimer {
 public:
  TickTimer();
  ~TickTimer();
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The tick's timerfd, or -1 where none could be made and the loop's own timeouts serve.
  int TickDescriptor() const { return tick_fd_; }
  // The wall clock's: readable once it was set or the machine resumed; -1 where none.
  int StepDescriptor() const { return step_fd_; }
  void Attach(ClockEvents& events) { events_ = &events; }

  // Arms one tick `delay` from now, replacing a waiting one; false when the descriptor could
  // not be armed, so the caller's fallback is to time it.
  bool Start(std::chrono::milliseconds delay);
  void Stop();
  // The tick is due.
  void TickReadable();
  // The wall clock moved: the tick reads the new time and re-times the next one.
  void StepReadable();
  // Ticks at once, as when the time zone changed.
  void Tick();

 private:
  void Disarm();
  void WatchForSteps();

  ClockEvents* events_ = nullptr;
  int tick_fd_ = -1;
  int step_fd_ = -1;
  // Whether the kernel still holds a tick for us: a tick that fired owes no call to stop it.
  bool armed_ = false;
};

}  // namespace tavrik
