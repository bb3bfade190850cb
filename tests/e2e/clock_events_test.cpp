// The watch through what a wall clock goes through on a travelling laptop: stepped back and
// forward by NTP, the user or a resume, daylight-saving changes, the year-2038 instant, and a
// time zone changed while it runs. The second hand is timed on the screen against the faked
// true second, and the tip is read back.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "clock_steps.h"
#include "tavrik_test.h"

namespace e2e {
namespace {

// A watch on a faked clock that the test may step, and its second hand timed on the screen.
template <class Param>
class SteppedClockTest : public ::testing::TestWithParam<Param> {
 protected:
  explicit SteppedClockTest(Build build) : desktop_(build) {}

  Rect WatchAt(Window watch) { return x_.Geometry(watch).value_or(Rect{}); }

  // Starts the watch with its faked clock near `start` (seconds since 1970).
  Window StartAt(std::int64_t start, const std::string& zone) {
    offset_ = OffsetToStartAt(start);
    desktop_.UseSteppableClock(offset_);
    desktop_.SetZone(zone);
    x_.MovePointer(2, kScreenHeight - 4);  // no tip while the hand is timed
    return desktop_.StartTavrik();
  }

  // The screen's changes of the watch's picture, the first one after the call and `count`
  // more, each a new second's hand.
  std::vector<SeenChange> PictureChanges(Window watch, int count) {
    const Rect at = WatchAt(watch);
    return TimedChanges([&] { return x_.ScreenPixels(at); }, offset_, count);
  }

  // Moves the wall clock at the middle of a faked second, where the watch waits for its next
  // tick.
  void Step(double seconds) {
    WaitForTheMiddleOfASecond(offset_);
    offset_ += seconds;
    desktop_.StepClock(offset_);
  }

  // The tip read from the screen shows the faked time in the zone: the second now, or the one
  // before when the tick of this second has not yet painted it.
  void ExpectTipShowsTheTime(Window watch, const std::string& zone) {
    const Rect at = WatchAt(watch);
    x_.MovePointer(at.x + 12, at.y + 16);
    std::optional<Rect> tip;
    ASSERT_TRUE(WaitUntil([&] {
      return (tip = desktop_.TipNear(watch, at.x + 12, at.y + 16)).has_value();
    })) << "no tip by the pointer";
    std::string read, wanted;
    const bool shown = WaitUntil([&] {
      const auto before = static_cast<std::int64_t>(std::floor(RealNow() + offset_));
      read = ReadTipText(x_.ScreenPixels(*tip), *tip);
      const auto after = static_cast<std::int64_t>(std::floor(RealNow() + offset_));
      wanted = LocalText(zone, after);
      return ShowsASecondOf(read, zone, before - 1, after);
    });
    EXPECT_TRUE(shown) << "the tip read \"" << read << "\" at " << wanted;
  }

  TavrikDesktop desktop_;
  XSession& x_ = desktop_.session();
  double offset_ = 0;
};

class ClockEventsTest : public SteppedClockTest<std::tuple<ClockEvent, Build>> {
 protected:
  ClockEventsTest() : SteppedClockTest(std::get<1>(GetParam())) {}
  const ClockEvent& event() const { return std::get<0>(GetParam()); }
};

TEST_P(ClockEventsTest, SecondHandKeepsToTheTrueSecondAndTheTipShowsTheTime) {
  const Window watch = StartAt(event().start, event().zone);
  // Ticking: two changes seen, so the first tick's drawing is behind us.
  ASSERT_EQ(PictureChanges(watch, 1).size(), 2u) << "the watch is not ticking";
  ExpectOnTimeThrough(
      event(), [&](int count) { return PictureChanges(watch, count); },
      [&](double seconds) { Step(seconds); });
  ExpectTipShowsTheTime(watch, event().zone);
}

// Each case once per build; the name ends in the build, as the test lists of both builds expect.
auto Case(const ClockEvent& event) {
  return ::testing::Combine(::testing::Values(event),
                            ::testing::Values(Build::kLinux, Build::kWindows));
}
std::string NameOfBuild(const ::testing::TestParamInfo<std::tuple<ClockEvent, Build>>& info) {
  return BuildName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(HalfASecondBack, ClockEventsTest, Case(kHalfASecondBack), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(TenSecondsBackThreeTimes, ClockEventsTest, Case(kTenSecondsBackThreeTimes),
                         NameOfBuild);
INSTANTIATE_TEST_SUITE_P(AnHourBack, ClockEventsTest, Case(kAnHourBack), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(AnHourForward, ClockEventsTest, Case(kAnHourForward), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(ADayForward, ClockEventsTest, Case(kADayForward), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(NewYorkSpringForward, ClockEventsTest,  // 2004-04-04 02:00 EST
                         Case(kNewYorkSpringForward), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(NewYorkFallBack, ClockEventsTest,  // 2004-10-31 02:00 EDT
                         Case(kNewYorkFallBack), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(BerlinFallBack, ClockEventsTest,  // 2004-10-31 03:00 CEST
                         Case(kBerlinFallBack), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(Year2038, ClockEventsTest,  // 2038-01-19 03:14:08 UTC
                         Case(kYear2038), NameOfBuild);

// Windows tells its programs when the system time was set and when the machine woke; the watch
// then ticks at once, showing the new time, rather than at its timer's next tick, most of a
// second away. Wine tells nothing of a stepped host clock, so a program of ours tells it.
class SystemEventTest : public SteppedClockTest<const char*> {
 protected:
  SystemEventTest() : SteppedClockTest(Build::kWindows) {}
};

TEST_P(SystemEventTest, TheWatchTicksAtOnceOnTheSteppedClock) {
  const Window watch = StartAt(k20040506101015, "UTC");
  const auto trigger = desktop_.ProgramFolder() / "send-now";
  const auto sender = desktop_.StartWindowsHelper(TAVRIK_WINDOWS_SYSTEM_EVENT,
                                                  {GetParam(), "Z:" + trigger.string()});
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(trigger.string() + ".ready"); }))
      << "system_event.exe did not start";
  ASSERT_EQ(PictureChanges(watch, 1).size(), 2u) << "the watch is not ticking";
  // Just after a tick: the timer's next one comes three quarters of a second on or later.
  while (Lateness(RealNow() + offset_) < 0.1 || Lateness(RealNow() + offset_) > 0.25) {
    usleep(2000);
  }
  offset_ -= 10;
  desktop_.StepClock(offset_);
  WriteFile(trigger, "");
  const double asked = RealNow() + offset_;
  const std::vector<SeenChange> changes = PictureChanges(watch, 0);
  ASSERT_EQ(changes.size(), 1u) << "the watch stopped";
  std::printf("[ clock    ] %s: the picture changed %ld ms after the message was asked for\n",
              GetParam(), std::lround((changes[0].by - asked) * 1000));
  EXPECT_LT(changes[0].by - asked, 0.45) << "the watch waited for its timer";
  int status = -1;
  EXPECT_TRUE(sender->WaitForExit(status, 10000) && status == 0) << "the message was not sent";
}

// Only Wine's own programs can tell Wine's windows anything, so the Windows build alone.
std::string WindowsOnly(const ::testing::TestParamInfo<const char*>&) { return "Windows"; }
INSTANTIATE_TEST_SUITE_P(TimeSet, SystemEventTest, ::testing::Values("time"), WindowsOnly);
INSTANTIATE_TEST_SUITE_P(Resumed, SystemEventTest, ::testing::Values("resume"), WindowsOnly);

// Wine's programs read the wall clock on many threads, and Wine times a Sleep by it: a thread
// that read another clock than the stepped one for a moment slept the 22 years between them,
// and a start of the watch then made no window (services.exe asleep in such a Sleep, the
// watch waiting for the desktop). Each of four threads reads the stepped clock every time.
TEST(WindowsSteppedClock, EveryThreadOfAWineProgramReadsTheSteppedClock) {
  TavrikDesktop desktop(Build::kWindows);
  desktop.UseSteppableClock(OffsetToStartAt(k20040506101015));
  const auto report = desktop.ProgramFolder() / "reads";
  const auto probe = desktop.StartWindowsHelper(TAVRIK_WINDOWS_CLOCK_THREADS_PROBE,
                                                {"4", "100000", "Z:" + report.string()});
  int status = -1;
  ASSERT_TRUE(probe->WaitForExit(status, 120000) && status == 0)
      << "clock_threads_probe.exe did not finish";
  long strays = -1, reads = 0;
  std::istringstream(ReadFile(report).value_or("")) >> strays >> reads;
  EXPECT_EQ(strays, 0) << strays << " of " << reads
                       << " reads of the system time lay over an hour from the stepped clock";
}

// The zone changed under the running watch, in a mount namespace of its own: from Tokyo, where
// the faked start reads 19:10:15, to UTC, where it is 10:10:15. The upper half of the watch
// holds the hour and minute hands at 10:10 and, in the half minute after :15, no second hand.
class ZoneChangeTest : public ::testing::TestWithParam<std::tuple<ZoneSetting, Build>> {
 protected:
  Rect WatchAt(Window watch) { return x_.Geometry(watch).value_or(Rect{}); }
  std::vector<std::uint32_t> WatchPixels(Window watch) { return x_.ScreenPixels(WatchAt(watch)); }
  int UpperHalfUnlikeTheGolden(Window watch) {
    const std::vector<std::uint32_t> screen = WatchPixels(watch);
    if (screen.size() != std::size_t{kWatchWidth} * kWatchHeight) return kWatchWidth;
    int unlike = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = golden_.At(x, y);
        if (want && *want != screen[y * kWatchWidth + x]) ++unlike;
      }
    }
    return unlike;
  }
  const golden::GoldenPicture golden_ = GoldenWatchIn(0).picture;
  TavrikDesktop desktop_{std::get<1>(GetParam())};
  XSession& x_ = desktop_.session();
};

TEST_P(ZoneChangeTest, HourHandAndTipMoveToTheNewZoneWithinASecondAndAHalf) {
  desktop_.SetFakeTime("@2004-05-06 19:10:15");  // read in the zone the program starts in
  x_.MovePointer(2, kScreenHeight - 4);
  const auto watch =
      desktop_.StartTavrikInPrivateZone("/usr/share/zoneinfo/Asia/Tokyo", std::get<0>(GetParam()));
  if (!watch) {
    GTEST_SKIP() << "no mount namespace of our own can be made here (it takes root); the zone "
                    "change is not tried";
  }
  const Rect at = WatchAt(*watch);
  x_.MovePointer(at.x + 12, at.y + 16);
  std::optional<Rect> tip;
  ASSERT_TRUE(WaitUntil([&] {
    return (tip = desktop_.TipNear(*watch, at.x + 12, at.y + 16)).has_value();
  })) << "no tip by the pointer";
  std::string read;
  ASSERT_TRUE(WaitUntil([&] {
    read = ReadTipText(x_.ScreenPixels(*tip), *tip);
    return IsTipText(read);
  })) << "the tip read \""
      << read << "\"";
  ASSERT_EQ(read.substr(0, 14), "2004/05/06 19:") << "not Tokyo's time at the start";
  ASSERT_GT(UpperHalfUnlikeTheGolden(*watch), 0) << "the hour hand at 10 already";

  ASSERT_TRUE(desktop_.ChangePrivateZone("/usr/share/zoneinfo/Etc/UTC"));
  const auto changed = std::chrono::steady_clock::now();
  const auto within = changed + 1500ms;
  std::optional<std::chrono::steady_clock::duration> hands;
  std::vector<std::uint32_t> last_tip;
  while (std::chrono::steady_clock::now() < within) {
    if (!hands && UpperHalfUnlikeTheGolden(*watch) == 0) {
      hands = std::chrono::steady_clock::now() - changed;
    }
    last_tip = x_.ScreenPixels(*tip);
    usleep(5000);
  }
  ASSERT_TRUE(hands) << "the hour hand did not move to 10 o'clock within 1.5 s";
  std::printf("[ clock    ] the hour hand moved %lld ms after the zone changed\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(*hands).count()));
  read = ReadTipText(last_tip, *tip);
  EXPECT_EQ(read.substr(0, 14), "2004/05/06 10:") << "the tip 1.5 s after the change read " << read;
}

auto Setting(ZoneSetting how) {
  return ::testing::Combine(::testing::Values(how),
                            ::testing::Values(Build::kLinux, Build::kWindows));
}
std::string BuildOfSetting(const ::testing::TestParamInfo<std::tuple<ZoneSetting, Build>>& info) {
  return BuildName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(BindMount, ZoneChangeTest, Setting(ZoneSetting::kBindMount),
                         BuildOfSetting);
INSTANTIATE_TEST_SUITE_P(SymlinkRenamed, ZoneChangeTest, Setting(ZoneSetting::kSymlinkRenamed),
                         BuildOfSetting);
INSTANTIATE_TEST_SUITE_P(RewrittenInPlace, ZoneChangeTest, Setting(ZoneSetting::kRewrittenInPlace),
                         BuildOfSetting);

}  // namespace
}  // namespace e2e
