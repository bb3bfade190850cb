// Timer1 over FLTK's one-shot timeouts: a tick every 500 ms while enabled.
#pragma once

#include "platform/platform.h"

namespace tavrik::x11 {

class Timer {
 public:
  ~Timer();
  void Attach(ClockEvents& events) { events_ = &events; }
  // Enabling always restarts a full interval, even when already running.
  void SetEnabled(bool enabled);

 private:
  static void Fire(void* self);

  ClockEvents* events_ = nullptr;
};

}  // namespace tavrik::x11
