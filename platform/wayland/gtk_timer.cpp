#include "platform/wayland/gtk_timer.h"

#include <glib.h>

namespace tavrik::wayland {

constexpr gint64 kDisarmed = -1;

// A source of our own. With the timerfds it waits on those descriptors; without the tick's it
// tells the loop how long it may sleep, as GLib's timeouts do. The loop asks it before every
// wait, so arming it needs neither a new source nor a wakeup.
struct TimerSource {
  GSource source;
  Timer* timer;
  gpointer tick_tag;  // the timerfds' places among the source's descriptors, or null
  gpointer step_tag;
  gint64 due;  // without a tick timerfd: monotonic microseconds, or kDisarmed

  static TimerSource& Of(GSource* source) { return *reinterpret_cast<TimerSource*>(source); }

  static gboolean Prepare(GSource* source, gint* timeout) {
    const gint64 due = Of(source).due;
    if (due == kDisarmed) {
      *timeout = -1;
      return FALSE;
    }
    const gint64 left = due - g_source_get_time(source);
    *timeout = left <= 0 ? 0 : static_cast<gint>((left + 999) / 1000);  // never early
    return left <= 0;
  }

  static bool Readable(GSource* source, gpointer tag) {
    return tag != nullptr && (g_source_query_unix_fd(source, tag) & G_IO_IN) != 0;
  }

  static gboolean Check(GSource* source) {
    const TimerSource& timer = Of(source);
    return Readable(source, timer.tick_tag) || Readable(source, timer.step_tag) ||
           (timer.due != kDisarmed && g_source_get_time(source) >= timer.due);
  }

  // One-shot: the core arms the next tick from inside this one.
  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
    TimerSource& timer = Of(source);
    TickTimer& clock = timer.timer->clock_;
    if (Readable(source, timer.step_tag)) {
      clock.StepReadable();
    } else if (Readable(source, timer.tick_tag)) {
      clock.TickReadable();
    } else {
      timer.due = kDisarmed;
      clock.Tick();
    }
    return G_SOURCE_CONTINUE;
  }

  static gpointer Wait(GSource* source, int fd) {
    return fd >= 0 ? g_source_add_unix_fd(source, fd, G_IO_IN) : nullptr;
  }
};

namespace {
// GLib only reads the table.
constexpr GSourceFuncs kTimerFuncs{TimerSource::Prepare, TimerSource::Check,
                                   TimerSource::Dispatch, nullptr, nullptr, nullptr};
}  // namespace

Timer::Timer()
    : source_(g_source_new(const_cast<GSourceFuncs*>(&kTimerFuncs), sizeof(TimerSource))) {
  TimerSource& source = TimerSource::Of(source_);
  source.timer = this;
  source.due = kDisarmed;
  source.tick_tag = TimerSource::Wait(source_, clock_.TickDescriptor());
  source.step_tag = TimerSource::Wait(source_, clock_.StepDescriptor());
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
  if (clock_.Start(delay)) return;
  const auto ms = delay.count() < 0 ? 0 : delay.count();
  TimerSource::Of(source_).due = g_get_monotonic_time() + ms * 1000;
}

void Timer::Stop() {
  clock_.Stop();
  TimerSource::Of(source_).due = kDisarmed;
}

}  // namespace tavrik::wayland
