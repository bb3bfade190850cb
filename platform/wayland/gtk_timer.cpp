#include "platform/wayland/gtk_timer.h"

#include <glib.h>

namespace tavrik::wayland {

Timer::~Timer() { Stop(); }

void Timer::Start(std::chrono::milliseconds delay) {
  Stop();
  const auto ms = delay.count() < 0 ? 0 : delay.count();
  source_ = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(ms), Fire, this, nullptr);
}

void Timer::Stop() {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
}

void Timer::TickNow() {
  Stop();
  if (events_ != nullptr) events_->OnTimer();
}

int Timer::Fire(void* self) {
  auto* timer = static_cast<Timer*>(self);
  timer->source_ = 0;  // one-shot: the core arms the next tick from inside this one
  if (timer->events_ != nullptr) timer->events_->OnTimer();
  return G_SOURCE_REMOVE;
}

}  // namespace tavrik::wayland
