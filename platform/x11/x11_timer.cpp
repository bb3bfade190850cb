#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>

namespace tavrik::x11 {
namespace {
constexpr double kIntervalSeconds = 0.5;
}  // namespace

Timer::~Timer() { Fl::remove_timeout(Fire, this); }

void Timer::SetEnabled(bool enabled) {
  Fl::remove_timeout(Fire, this);
  if (enabled) Fl::add_timeout(kIntervalSeconds, Fire, this);
}

void Timer::Fire(void* self) {
  auto* timer = static_cast<Timer*>(self);
  // Rearmed first, so a handler that leaves the timer alone still gets the next tick.
  Fl::repeat_timeout(kIntervalSeconds, Fire, self);
  if (timer->events_ != nullptr) timer->events_->OnTimer();
}

}  // namespace tavrik::x11
