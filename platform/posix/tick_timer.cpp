#include "platform/posix/tick_timer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace tavrik {
namespace {

// Never reached: the step watch only ever wakes because the wall clock was set under it.
constexpr time_t kFarAhead = 7'258'118'400;  // 2200-01-01

}  // namespace

TickTimer::TickTimer()
    : tick_fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      step_fd_(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
  WatchForSteps();
}

TickTimer::~TickTimer() {
  if (tick_fd_ >= 0) close(tick_fd_);
  if (step_fd_ >= 0) close(step_fd_);
}

// CANCEL_ON_SET makes the timer readable the moment the clock is set, and the kernel treats a
// resume from suspend the same; arming it again clears that and watches on.
void TickTimer::WatchForSteps() {
  if (step_fd_ < 0) return;
  itimerspec far{};
  far.it_value.tv_sec = kFarAhead;
  if (timerfd_settime(step_fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0) {
    close(step_fd_);
    step_fd_ = -1;
  }
}

bool TickTimer::Start(std::chrono::milliseconds delay) {
  if (tick_fd_ < 0) return false;
  // A span on the monotonic clock: the core works each delay out from the wall clock, and
  // a step of that clock wakes us through the step watch instead.
  const auto nanoseconds = std::chrono::nanoseconds(delay).count();
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
  if (nanoseconds <= 0) when.it_value = {0, 1};  // at once: zero would disarm it
  // Arming also clears what the fd had to say, so a fired tick needs no read.
  armed_ = timerfd_settime(tick_fd_, 0, &when, nullptr) == 0;
  return armed_;
}

void TickTimer::Stop() {
  if (armed_) Disarm();
}

void TickTimer::TickReadable() {
  armed_ = false;  // a one-shot that fired: nothing is pending
  Tick();
  // A tick that did not start the timer again leaves the fd readable, and the loop would call
  // us for ever; disarming quiets it.
  if (!armed_) Disarm();
}

void TickTimer::StepReadable() {
  WatchForSteps();
  Tick();
}

void TickTimer::Tick() {
  if (events_ != nullptr) events_->OnTimer();
}

void TickTimer::Disarm() {
  const itimerspec never{};
  timerfd_settime(tick_fd_, 0, &never, nullptr);
  armed_ = false;
}

}  // namespace tavrik
