// Timer1 over FLTK's one-shot timeouts: each start arms one tick.
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace tavrik::x11 {

class Timer {
 public:
  ~Timer();
  void Attach(ClockEvents& events) { events_ = &events; }
  // Arms one tick `delay` from now, replacing a waiting one.
  void Start(std::chrono::milliseconds delay);
  void Stop();

 private:
  static void Fire(void* self);

  ClockEvents* events_ = nullptr;
  std::chrono::steady_clock::time_point due_{};
  // How late the tick now running fired; zero outside a tick.
  std::chrono::steady_clock::duration lateness_{};
};

}  // namespace tavrik::x11
