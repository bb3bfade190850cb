#include "platform/posix/wall_clock_timer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace tavrik {
namespace {

// Armed for a moment on the wall clock, not for a span: a loop that counts its timeouts on
// gettimeofday stretches a wait by a whole interval when the clock is stepped back under it,
// and one on the monotonic clock sleeps on through a step or a suspend. CANCEL_ON_SET wakes us
// the moment the clock is set or the machine resumes.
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

WallClockTimer::WallClockTimer()
    : fd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}

WallClockTimer::~WallClockTimer() {
  if (fd_ >= 0) close(fd_);
}

bool WallClockTimer::Start(std::chrono::milliseconds delay) {
  if (fd_ < 0) return false;
  itimerspec when{};
  when.it_value = WallClockIn(delay < std::chrono::milliseconds::zero()
                                  ? std::chrono::milliseconds::zero()
                                  : delay);
  // Arming also clears what the fd had to say, so a fired tick needs no read.
  armed_ = timerfd_settime(fd_, kArmFlags, &when, nullptr) == 0;
  return armed_;
}

void WallClockTimer::Stop() {
  if (armed_) Disarm();
}

void WallClockTimer::Readable() {
  armed_ = false;  // a one-shot that fired, or a clock that was set: nothing is pending
  Tick();
  // A tick that did not start the timer again leaves the fd readable, and the loop would call
  // us for ever; disarming quiets it.
  if (!armed_) Disarm();
}

void WallClockTimer::Tick() {
  if (events_ != nullptr) events_->OnTimer();
}

void WallClockTimer::Disarm() {
  const itimerspec never{};
  timerfd_settime(fd_, 0, &never, nullptr);
  armed_ = false;
}

}  // namespace tavrik
