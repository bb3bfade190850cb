#include "platform/wayland/gtk_timer.h"

#include <glib.h>

namespace tavrik::wayland {
namespace {

constexpr gint64 kDisarmed = -1;

// A source of our own that tells the loop how long it may sleep, as GLib's timeouts do; the
// loop asks it before every wait, so arming it needs neither a new source nor a wakeup.
struct TimerSource {
  GSource source;
  Timer* timer;
  gint64 due;  // monotonic microseconds, or kDisarmed
};

TimerSource& Of(GSource* source) { return *reinterpret_cast<TimerSource*>(source); }

gboolean Prepare(GSource* source, gint* timeout) {
  const gint64 due = Of(source).due;
  if (due == kDisarmed) {
    *timeout = -1;
    return FALSE;
  }
  const gint64 left = due - g_source_get_time(source);
  *timeout = left <= 0 ? 0 : static_cast<gint>((left + 999) / 1000);  // never early
  return left <= 0;
}

gboolean Check(GSource* source) {
  const gint64 due = Of(source).due;
  return due != kDisarmed && g_source_get_time(source) >= due;
}

// One-shot: the core arms the next tick from inside this one.
gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
  Of(source).timer->TickNow();
  return G_SOURCE_CONTINUE;
}

// GLib only reads the table.
constexpr GSourceFuncs kTimerFuncs{Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

Timer::Timer()
    : source_(g_source_new(const_cast<GSourceFuncs*>(&kTimerFuncs), sizeof(TimerSource))) {
  Of(source_).timer = this;
  Of(source_).due = kDisarmed;
  // A tick runs the messages, and a menu or a drag opened there loops inside the tick: the
  // next ticks must come in that loop too.
  g_source_set_can_recurse(source_, TRUE);
  g_source_attach(source_, nullptr);
}

Timer::~Timer() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

void Timer::Start(std::chrono::milliseconds delay) {
  const auto ms = delay.count() < 0 ? 0 : delay.count();
  Of(source_).due = g_get_monotonic_time() + ms * 1000;
}

void Timer::Stop() { Of(source_).due = kDisarmed; }

void Timer::TickNow() {
  Stop();
  if (events_ != nullptr) events_->OnTimer();
}

}  // namespace tavrik::wayland
