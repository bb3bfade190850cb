// The X11 back-end's Timer1 in FLTK's real event loop, no display needed: ticks come when
// asked, never early, and what one tick did leaves the next wait alone.
#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tavrik::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A loaded machine may run a tick late; a timer that adds to its wait is off by far more.
constexpr auto kSlack = 150ms;

class Events : public ClockEvents {
 public:
  void OnTimer() override {
    ticks.push_back(Clock::now());
    if (on_timer) on_timer();
  }
  void OnMouseDown(int) override {}
  void OnMouseMove() override {}
  void OnDisplayChange() override {}
  void OnCloseRequest() override {}

  std::vector<Clock::time_point> ticks;
  std::function<void()> on_timer;
};

class X11Timer : public ::testing::Test {
 protected:
  void SetUp() override { timer.Attach(events); }
  // Runs the event loop for so long; returns how often its wait came back.
  int RunFor(Clock::duration span) {
    int waits = 0;
    for (const auto until = Clock::now() + span; Clock::now() < until; ++waits) {
      Fl::wait(std::chrono::duration<double>(until - Clock::now()).count());
    }
    return waits;
  }
  bool RunUntilTicks(std::size_t count) {
    for (const auto until = Clock::now() + 5s; events.ticks.size() < count;) {
      if (Clock::now() > until) return false;
      Fl::wait(0.1);
    }
    return true;
  }

  Events events;
  Timer timer;
};

TEST_F(X11Timer, TicksOnceAfterTheDelayNeverBefore) {
  for (const auto delay : {50ms, 500ms, 1000ms}) {
    events.ticks.clear();
    const auto started = Clock::now();
    timer.Start(delay);
    ASSERT_TRUE(RunUntilTicks(1)) << delay.count() << " ms";
    EXPECT_GE(events.ticks[0] - started, delay);
    EXPECT_LE(events.ticks[0] - started, delay + kSlack);
    RunFor(100ms);
    EXPECT_EQ(events.ticks.size(), 1u) << "one start, one tick";
  }
}

// The old timer gave back how late a tick ran, and after a clock step that lateness was a
// whole interval, added to every wait from then on.
TEST_F(X11Timer, ATickThatRanLateDoesNotLengthenTheNextWait) {
  Clock::time_point restarted;
  events.on_timer = [&] {
    if (events.ticks.size() > 1) return;
    restarted = Clock::now();
    timer.Start(500ms);
  };
  timer.Start(50ms);
  usleep(450'000);  // busy elsewhere: the tick runs 400 ms late
  ASSERT_TRUE(RunUntilTicks(2));
  EXPECT_LE(events.ticks[1] - restarted, 500ms + kSlack);
  EXPECT_GE(events.ticks[1] - restarted, 500ms);
}

TEST_F(X11Timer, StoppedOrNotRestartedItStaysQuiet) {
  timer.Start(50ms);
  timer.Stop();
  RunFor(300ms);
  EXPECT_TRUE(events.ticks.empty()) << "a stopped timer ticked";
  // A tick that does not start it again: no more ticks, and the loop sleeps rather than spin.
  timer.Start(50ms);
  ASSERT_TRUE(RunUntilTicks(1));
  EXPECT_LT(RunFor(300ms), 10) << "the event loop kept waking";
  EXPECT_EQ(events.ticks.size(), 1u);
}

// A menu, the About box or a drag runs a loop of its own inside a tick's message handling.
TEST_F(X11Timer, TicksNestedInALoopInsideATickComeOnTimeAndTheOuterOneGoesOn) {
  int depth = 0, deepest = 0;
  events.on_timer = [&] {
    timer.Stop();
    timer.Start(200ms);
    if (events.ticks.size() > 1) return;
    deepest = std::max(deepest, ++depth);
    RunFor(700ms);  // the nested loop
    --depth;
  };
  timer.Start(50ms);
  ASSERT_TRUE(RunUntilTicks(5));
  EXPECT_EQ(deepest, 1);
  for (std::size_t i = 2; i < events.ticks.size(); ++i) {
    EXPECT_LE(events.ticks[i] - events.ticks[i - 1], 200ms + kSlack) << "tick " << i;
  }
}

TEST_F(X11Timer, TickNowTicksAtOnceAndTheTickRetimesTheNext) {
  events.on_timer = [&] { timer.Start(100ms); };
  timer.Start(1000ms);
  const auto asked = Clock::now();
  timer.TickNow();
  ASSERT_EQ(events.ticks.size(), 1u);
  ASSERT_TRUE(RunUntilTicks(2));
  EXPECT_LE(events.ticks[1] - asked, 100ms + kSlack) << "the waiting tick was not replaced";
}

// Under libfaketime's offset file, which this test replaces to step its own wall clock; ctest
// runs it so as x11_timer_clock_steps. FLTK counted a timeout on gettimeofday and, when that ran
// backwards, waited the whole span again.
TEST_F(X11Timer, AWallClockSteppedDuringAWaitLeavesItsLengthAlone) {
  const char* offset_file = std::getenv("FAKETIME_TIMESTAMP_FILE");
  if (offset_file == nullptr) GTEST_SKIP() << "needs libfaketime with FAKETIME_TIMESTAMP_FILE";
  const auto StepTo = [&](const char* offset) {
    const std::string next = std::string(offset_file) + ".next";
    std::ofstream(next) << offset << "\n";
    std::filesystem::rename(next, offset_file);
  };
  for (const char* step : {"-0.5", "-10", "-3600", "+86400"}) {
    StepTo("+0");
    events.ticks.clear();
    const auto started = Clock::now();
    timer.Start(500ms);
    RunFor(200ms);
    StepTo(step);
    ASSERT_TRUE(RunUntilTicks(1)) << step;
    EXPECT_LE(events.ticks[0] - started, 500ms + kSlack) << "stepped " << step << " s";
  }
  std::filesystem::remove(offset_file);
}

}  // namespace
}  // namespace tavrik::x11
