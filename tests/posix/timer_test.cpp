// Timer1 of both Linux back-ends, each in its toolkit's real event loop (FLTK's, GLib's), no
// display needed: ticks come when asked, never early, and what one tick did leaves the next
// wait alone.
#include <FL/Fl.H>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/wayland/gtk_timer.h"
#include "platform/x11/x11_timer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>

namespace tavrik {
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

// The X11 back-end's loop: FLTK waits at most so long.
struct FltkLoop {
  using Timer = x11::Timer;
  static void Wait(Clock::duration at_most) {
    Fl::wait(std::chrono::duration<double>(at_most).count());
  }
};

// The Wayland back-end's loop: one iteration of GLib's, woken by a timeout at the latest.
struct GlibLoop {
  using Timer = wayland::Timer;
  static void Wait(Clock::duration at_most) {
    bool woken = false;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(at_most).count();
    const guint timeout = g_timeout_add(
        static_cast<guint>(ms),
        +[](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &woken);
    g_main_context_iteration(nullptr, TRUE);
    if (!woken) g_source_remove(timeout);
  }
};

template <typename Loop>
class LoopTimer : public ::testing::Test {
 protected:
  void SetUp() override { timer.Attach(events); }
  // Runs the event loop for so long; returns how often its wait came back.
  int RunFor(Clock::duration span) {
    int waits = 0;
    for (const auto until = Clock::now() + span; Clock::now() < until; ++waits) {
      Loop::Wait(until - Clock::now());
    }
    return waits;
  }
  bool RunUntilTicks(std::size_t count) {
    for (const auto until = Clock::now() + 5s; events.ticks.size() < count;) {
      if (Clock::now() > until) return false;
      Loop::Wait(100ms);
    }
    return true;
  }

  Events events;
  typename Loop::Timer timer;
};

struct LoopName {
  template <typename Loop>
  static std::string GetName(int) {
    return std::is_same_v<Loop, FltkLoop> ? "X11" : "Wayland";
  }
};

using Loops = ::testing::Types<FltkLoop, GlibLoop>;
TYPED_TEST_SUITE(LoopTimer, Loops, LoopName);

TYPED_TEST(LoopTimer, TicksOnceAfterTheDelayNeverBefore) {
  for (const auto delay : {50ms, 500ms, 1000ms}) {
    this->events.ticks.clear();
    const auto started = Clock::now();
    this->timer.Start(delay);
    ASSERT_TRUE(this->RunUntilTicks(1)) << delay.count() << " ms";
    EXPECT_GE(this->events.ticks[0] - started, delay);
    EXPECT_LE(this->events.ticks[0] - started, delay + kSlack);
    this->RunFor(100ms);
    EXPECT_EQ(this->events.ticks.size(), 1u) << "one start, one tick";
  }
}

// The old timer gave back how late a tick ran, and after a clock step that lateness was a
// whole interval, added to every wait from then on.
TYPED_TEST(LoopTimer, ATickThatRanLateDoesNotLengthenTheNextWait) {
  Clock::time_point restarted;
  this->events.on_timer = [&] {
    if (this->events.ticks.size() > 1) return;
    restarted = Clock::now();
    this->timer.Start(500ms);
  };
  this->timer.Start(50ms);
  usleep(450'000);  // busy elsewhere: the tick runs 400 ms late
  ASSERT_TRUE(this->RunUntilTicks(2));
  EXPECT_LE(this->events.ticks[1] - restarted, 500ms + kSlack);
  EXPECT_GE(this->events.ticks[1] - restarted, 500ms);
}

TYPED_TEST(LoopTimer, StoppedOrNotRestartedItStaysQuiet) {
  this->timer.Start(50ms);
  this->timer.Stop();
  this->RunFor(300ms);
  EXPECT_TRUE(this->events.ticks.empty()) << "a stopped timer ticked";
  // A tick that does not start it again: no more ticks, and the loop sleeps rather than spin.
  this->timer.Start(50ms);
  ASSERT_TRUE(this->RunUntilTicks(1));
  EXPECT_LT(this->RunFor(300ms), 10) << "the event loop kept waking";
  EXPECT_EQ(this->events.ticks.size(), 1u);
}

// A menu, the About box or a drag runs a loop of its own inside a tick's message handling.
TYPED_TEST(LoopTimer, TicksNestedInALoopInsideATickComeOnTimeAndTheOuterOneGoesOn) {
  int depth = 0, deepest = 0;
  this->events.on_timer = [&] {
    this->timer.Stop();
    this->timer.Start(200ms);
    if (this->events.ticks.size() > 1) return;
    deepest = std::max(deepest, ++depth);
    this->RunFor(700ms);  // the nested loop
    --depth;
  };
  this->timer.Start(50ms);
  ASSERT_TRUE(this->RunUntilTicks(5));
  EXPECT_EQ(deepest, 1);
  for (std::size_t i = 2; i < this->events.ticks.size(); ++i) {
    EXPECT_LE(this->events.ticks[i] - this->events.ticks[i - 1], 200ms + kSlack) << "tick " << i;
  }
}

TYPED_TEST(LoopTimer, TickNowTicksAtOnceAndTheTickRetimesTheNext) {
  this->events.on_timer = [&] { this->timer.Start(100ms); };
  this->timer.Start(1000ms);
  const auto asked = Clock::now();
  this->timer.TickNow();
  ASSERT_EQ(this->events.ticks.size(), 1u);
  ASSERT_TRUE(this->RunUntilTicks(2));
  EXPECT_LE(this->events.ticks[1] - asked, 100ms + kSlack) << "the waiting tick was not replaced";
}

// Under libfaketime's offset file, which this test replaces to step its own wall clock; ctest
// runs it so as timer_clock_steps. FLTK counted a timeout on gettimeofday and, when that ran
// backwards, waited the whole span again.
TYPED_TEST(LoopTimer, AWallClockSteppedDuringAWaitLeavesItsLengthAlone) {
  const char* offset_file = std::getenv("FAKETIME_TIMESTAMP_FILE");
  if (offset_file == nullptr) GTEST_SKIP() << "needs libfaketime with FAKETIME_TIMESTAMP_FILE";
  const auto StepTo = [&](const char* offset) {
    const std::string next = std::string(offset_file) + ".next";
    std::ofstream(next) << offset << "\n";
    std::filesystem::rename(next, offset_file);
  };
  for (const char* step : {"-0.5", "-10", "-3600", "+86400"}) {
    StepTo("+0");
    this->events.ticks.clear();
    const auto started = Clock::now();
    this->timer.Start(500ms);
    this->RunFor(200ms);
    StepTo(step);
    ASSERT_TRUE(this->RunUntilTicks(1)) << step;
    EXPECT_LE(this->events.ticks[0] - started, 500ms + kSlack) << "stepped " << step << " s";
  }
  std::filesystem::remove(offset_file);
}

}  // namespace
}  // namespace tavrik
