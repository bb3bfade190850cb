#include "clock/tick_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "clock/form1.h"
#include "clock/run_tavrik.h"
#include "fake_platform.h"
#include "simulated_clock.h"

namespace tavrik {
namespace {

using std::chrono::milliseconds;
using testing::FakePlatform;
using testing::LocalTimeAt;
using testing::MsOfDay;

struct DelayCase {
  int millisecond;
  bool follow;
  int expected_ms;
};

class NextTick : public ::testing::TestWithParam<DelayCase> {};

TEST_P(NextTick, WaitsUntilJustAfterTheNextSecondOrHalfSecond) {
  const DelayCase c = GetParam();
  EXPECT_EQ(NextTickDelay(c.millisecond, c.follow), milliseconds(c.expected_ms))
      << c.millisecond << " ms into the second, follow " << c.follow;
}

INSTANTIATE_TEST_SUITE_P(
    Clock, NextTick,
    ::testing::Values(DelayCase{2, false, 1000},    // on time: a whole second
                      DelayCase{317, false, 685},   // phased from an arbitrary start
                      DelayCase{500, false, 502},   // no half-second tick without follow mode
                      DelayCase{0, false, 1000},    // never longer than a second
                      DelayCase{990, false, 50},    // never shorter than 50 ms
                      DelayCase{2, true, 500},      // follow mode: every half second
                      DelayCase{502, true, 500},    //
                      DelayCase{317, true, 185},    //
                      DelayCase{480, true, 50},     //
                      DelayCase{-40, false, 1000},  // a clock that reports nonsense
                      DelayCase{5000, true, 50}));

// The program's timer against a clock the test moves: each started timer fires `delay`
// later plus a lateness, and what the clock said at every tick is recorded.
class TimerAgainstClock : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.SetClockWindowSize({25, 33});
    form.Load();
  }

  // The window is created at `true_ms`; its first tick is due half a second later.
  void CreatedAt(long long true_ms) { true_now = true_ms + kFirstTickDelay.count(); }

  // Runs `ticks` ticks; `clock` maps the true time to what the clock says.
  void Run(
      int ticks, int lateness_ms = 0,
      const std::function<long long(long long)>& clock = [](long long t) { return t; }) {
    for (int i = 0; i < ticks; ++i) {
      true_now += lateness_ms;
      platform.now = LocalTimeAt(clock(true_now));
      said.push_back(clock(true_now));
      const std::size_t before = platform.timer_delays.size();
      form.OnTimer();
      ASSERT_EQ(platform.timer_delays.size(), before + 1) << "tick left the timer stopped";
      waits.push_back(platform.timer_delays.back());
      true_now += waits.back().count();
    }
  }

  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
  long long true_now = 0;
  std::vector<long long> said;  // what the clock said at each tick, in ms of the day
  std::vector<milliseconds> waits;
};

TEST_F(TimerAgainstClock, OnceASecondJustAfterTheSecondWhateverTheStart) {
  CreatedAt(MsOfDay(10, 10, 14, 317));
  Run(30);
  EXPECT_EQ(said[0] % 1000, 817);  // half a second after the window was created
  for (std::size_t i = 1; i < said.size(); ++i) {
    EXPECT_EQ(said[i] % 1000, 2) << "tick " << i;
    EXPECT_EQ(said[i] - said[i - 1], i == 1 ? 185 : 1000) << "tick " << i;
  }
}

TEST_F(TimerAgainstClock, LateTimersStillLandInTheirOwnSecond) {
  CreatedAt(MsOfDay(23, 59, 50, 0));
  Run(40, 15);  // across midnight, every timer 15 ms late
  for (std::size_t i = 1; i < said.size(); ++i) EXPECT_EQ(said[i] % 1000, 17) << "tick " << i;
}

TEST_F(TimerAgainstClock, FollowModeTicksAtTheSecondAndTheHalfSecond) {
  menu.mAct.Checked = true;
  CreatedAt(MsOfDay(9, 0, 0, 100));
  Run(21);
  for (std::size_t i = 1; i < said.size(); ++i) EXPECT_EQ(said[i] % 500, 2) << "tick " << i;
}

TEST_F(TimerAgainstClock, SwitchingFollowModeOnTakesEffectWithinASecond) {
  CreatedAt(MsOfDay(9, 0, 0, 100));
  Run(3);
  menu.mAct.Checked = true;
  const long long switched = said.back();
  Run(4);
  EXPECT_LE(said[3] - switched, 1000);
  EXPECT_EQ(said[5] - said[4], 500);
  EXPECT_EQ(said[6] - said[5], 500);
}

TEST_F(TimerAgainstClock, AClockThatStandsStillKeepsTheWaitBetweenTheGuards) {
  CreatedAt(0);
  Run(20, 0, [](long long) { return MsOfDay(12, 0, 0, 999); });
  for (milliseconds wait : waits) EXPECT_EQ(wait, kShortestTickWait);
  Run(5, 0, [](long long) { return MsOfDay(12, 0, 0, 0); });
  for (std::size_t i = 20; i < waits.size(); ++i) EXPECT_EQ(waits[i], kLongestTickWait);
}

TEST_F(TimerAgainstClock, AClockThatJumpsIsFollowedOnTheNextSecond) {
  const long long start = MsOfDay(8, 0, 0, 0);
  CreatedAt(start);
  // An hour and a bit back after 10 s, then a day and a bit ahead after 20 s.
  Run(40, 0, [start](long long t) {
    const long long since = t - start;
    return t + (since < 10'000 ? 0 : since < 20'000 ? -3'600'337 : 86'400'611);
  });
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_GE(waits[i], kShortestTickWait) << "tick " << i;
    EXPECT_LE(waits[i], kLongestTickWait) << "tick " << i;
  }
  // Each jump costs one tick off the second; the one after it is back on the mark.
  int off_the_mark = 0;
  for (std::size_t i = 1; i < said.size(); ++i) off_the_mark += said[i] % 1000 != 2;
  EXPECT_EQ(off_the_mark, 2);
}

TEST(TimerAtStart, FirstTickComesHalfASecondAfterTheWindowIsCreated) {
  FakePlatform platform;
  RunTavrik(platform);
  ASSERT_TRUE(platform.created);
  ASSERT_FALSE(platform.timer_delays.empty());
  EXPECT_EQ(platform.timer_delays.front(), kFirstTickDelay);
  EXPECT_EQ(kFirstTickDelay, milliseconds(500));
}

}  // namespace
}  // namespace tavrik
