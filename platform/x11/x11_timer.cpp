#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace tavrik::x11 {
namespace {

// Armed for a moment on the wall clock, not for a span: FLTK counts its timeouts on
// gettimeofday and ignores time that runs backwards, so a clock stepped back under a timeout
// stretched the wait by a whole interval. CANCEL_ON_SET wakes us the moment the clock is set or
// the machine resumes, and the tick that follows reads the new time and re-times itself.
constexpr int kArmFlags = TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET;

timespec WallClockIn(std::chrono::milliseconds delay) {
  timespec at{};
  clock_gettime(CLOCK_REALTIME, &at);
  const auto nanoseconds = std::chrono::nanoseconds(delay).count() + at.tv_nsec;
  at.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
  at.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
  return at;
}

}  // namespace

Timer::Timer() : fd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ >= 0) Fl::add_fd(fd_, FL_READ, Ready, this);
}

Timer::~Timer() {
  Fl::remove_timeout(Due, this);
  if (fd_ < 0) return;
  Fl::remove_fd(fd_);
  close(fd_);
}

void Timer::Start(std::chrono::milliseconds delay) {
  if (fd_ >= 0) {
    itimerspec when{};
    when.it_value = WallClockIn(delay);
    // Arming also clears what the fd had to say, so a fired tick needs no read.
    armed_ = timerfd_settime(fd_, kArmFlags, &when, nullptr) == 0;
    if (armed_) return;
  }
  Fl::remove_timeout(Due, this);
  Fl::add_timeout(std::chrono::duration<double>(delay).count(), Due, this);
}

void Timer::Stop() {
  if (armed_) Disarm();
  Fl::remove_timeout(Due, this);
}

void Timer::TickNow() { Tick(); }

void Timer::Disarm() {
  const itimerspec never{};
  timerfd_settime(fd_, 0, &never, nullptr);
  armed_ = false;
}

void Timer::Ready(int, void* self) {
  auto* timer = static_cast<Timer*>(self);
  timer->armed_ = false;  // a one-shot that fired, or a clock that was set: nothing is pending
  timer->Tick();
  // A tick that did not start the timer again leaves the fd readable, and FLTK would call us
  // for ever; disarming quiets it.
  if (!timer->armed_) timer->Disarm();
}

void Timer::Due(void* self) { static_cast<Timer*>(self)->Tick(); }

void Timer::Tick() {
  if (events_ != nullptr) events_->OnTimer();
}

}  // namespace tavrik::x11
