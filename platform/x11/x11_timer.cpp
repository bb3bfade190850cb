#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>

#include <utility>

namespace tavrik::x11 {

Timer::~Timer() { Fl::remove_timeout(Fire, this); }

void Timer::Start(std::chrono::milliseconds delay) {
  Fl::remove_timeout(Fire, this);
  due_ = std::chrono::steady_clock::now() + delay;
  // FLTK 1.3 shortens a timeout added inside a timeout's callback by how late that callback
  // ran, which suits a fixed period. The core times each tick from the clock, lateness
  // included, so that amount is given back and the tick does not land before its second.
  const std::chrono::duration<double> wait = delay + lateness_;
  Fl::add_timeout(wait.count(), Fire, this);
}

void Timer::Stop() { Fl::remove_timeout(Fire, this); }

void Timer::Fire(void* self) {
  auto* timer = static_cast<Timer*>(self);
  const auto late = std::chrono::steady_clock::now() - timer->due_;
  // A tick may nest inside another one's message handling (menu, drag, About box).
  const auto outer = std::exchange(timer->lateness_, late > late.zero() ? late : late.zero());
  if (timer->events_ != nullptr) timer->events_->OnTimer();
  timer->lateness_ = outer;
}

}  // namespace tavrik::x11
