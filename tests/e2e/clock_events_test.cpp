// The watch through what a wall clock goes through on a travelling laptop: stepped back and
// forward by NTP, the user or a resume, daylight-saving changes, the year-2038 instant, and a
// time zone changed while it runs. The second hand is timed on the screen against the faked
// true second, and the tip is read back.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tavrik_test.h"

namespace e2e {
namespace {

constexpr std::int64_t k20040506101015 = 1083838215;

// What the screen may show and still be on time. A true clock changes its second hand a few
// milliseconds after each second and never leaves a second out; the faults these cases catch
// are half a second late or seconds apart, which a loaded machine's delays stay well below.
constexpr double kLateAtMost = 0.15;  // seconds after the true second, for the median change
constexpr double kGapAtMost = 1.5;    // seconds between two changes
constexpr int kChangesTimed = 5;      // after the first change that follows an event

double RealNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The "yyyy/mm/dd hh:mm:ss" of a moment in a zone, as the system's own date tool writes it.
std::string LocalText(const std::string& zone, std::int64_t seconds) {
  const std::string command =
      "TZ='" + zone + "' date -d @" + std::to_string(seconds) + " '+%Y/%m/%d %H:%M:%S'";
  std::string text;
  if (FILE* date = popen(command.c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, date) != nullptr) text = line;
    pclose(date);
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// How far past the true second a change came: slightly early reads as a little below zero.
double Lateness(double faked) { return faked + 0.1 - std::floor(faked + 0.1) - 0.1; }

std::string Milliseconds(const std::vector<double>& seconds) {
  std::ostringstream out;
  for (double s : seconds) out << ' ' << std::lround(s * 1000);
  return out.str();
}

struct ClockEvent {
  const char* zone;
  std::int64_t start;         // where the faked clock starts, in seconds since 1970
  std::vector<double> steps;  // each moves the wall clock by so many seconds, in turn
};

void PrintTo(const ClockEvent& event, std::ostream* out) {
  *out << event.zone << " from " << event.start << ", steps" << Milliseconds(event.steps) << " ms";
}

// A watch on a faked clock that the test may step, and its second hand timed on the screen.
template <class Param>
class SteppedClockTest : public ::testing::TestWithParam<Param> {
 protected:
  explicit SteppedClockTest(Build build) : desktop_(build) {}

  Rect WatchAt(Window watch) { return x_.Geometry(watch).value_or(Rect{}); }

  // Starts the watch with its faked clock near `start` (seconds since 1970), a whole number of
  // seconds from the true clock: so it keeps the true clock's phase, and the test knows the
  // faked time to the millisecond from its own clock.
  Window StartAt(std::int64_t start, const std::string& zone) {
    offset_ = static_cast<double>(start - static_cast<std::int64_t>(std::floor(RealNow())));
    desktop_.UseSteppableClock(offset_);
    desktop_.SetZone(zone);
    x_.MovePointer(2, kScreenHeight - 4);  // no tip while the hand is timed
    return desktop_.StartTavrik();
  }

  // The faked moments at which the screen showed the watch's picture change, the first one
  // after the call and `count` more, each a new second's hand.
  std::vector<double> PictureChanges(Window watch, int count) {
    const Rect at = WatchAt(watch);
    std::vector<double> changes;
    std::vector<std::uint32_t> shown = x_.ScreenPixels(at);
    const double give_up = RealNow() + 4.0 * (count + 1);
    while (static_cast<int>(changes.size()) <= count && RealNow() < give_up) {
      std::vector<std::uint32_t> now = x_.ScreenPixels(at);
      const double seen = RealNow() + offset_;
      if (now == shown) {
        usleep(1000);
        continue;
      }
      shown = std::move(now);
      // A picture still being painted changes twice within moments; it counts once.
      if (changes.empty() || seen - changes.back() > 0.1) changes.push_back(seen);
    }
    return changes;
  }

  // Moves the wall clock at the middle of a faked second, where the watch waits for its next
  // tick, then times the changes that follow.
  std::vector<double> StepAndTime(Window watch, double step) {
    while (Lateness(RealNow() + offset_) < 0.45) usleep(5000);
    offset_ += step;
    desktop_.StepClock(offset_);
    return PictureChanges(watch, kChangesTimed);
  }

  // Whether the changes after the first one come on the true second, never seconds apart.
  void ExpectOnTime(const std::vector<double>& changes, const std::string& after) {
    ASSERT_EQ(changes.size(), std::size_t{kChangesTimed + 1})
        << "the picture changed only " << changes.size() << " times in " << 4 * (kChangesTimed + 1)
        << " s after " << after << ", at" << Milliseconds(changes);
    std::vector<double> late, gaps;
    for (std::size_t i = 1; i < changes.size(); ++i) {
      late.push_back(Lateness(changes[i]));
      gaps.push_back(changes[i] - changes[i - 1]);
    }
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double widest = *std::max_element(gaps.begin(), gaps.end());
    std::printf("[ clock    ] %s: ms late%s; ms apart%s\n", after.c_str(),
                Milliseconds(late).c_str(), Milliseconds(gaps).c_str());
    EXPECT_LE(median, kLateAtMost) << after << ": ms late" << Milliseconds(late);
    EXPECT_LE(widest, kGapAtMost) << after << ": ms apart" << Milliseconds(gaps);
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
      for (std::int64_t s = before - 1; s <= after; ++s) {
        if (read == LocalText(zone, s)) return true;
      }
      return false;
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
  if (event().steps.empty()) {
    ExpectOnTime(PictureChanges(watch, kChangesTimed), "running over the instant");
  }
  for (std::size_t i = 0; i < event().steps.size(); ++i) {
    char after[64];
    std::snprintf(after, sizeof after, "step %zu of %+g s", i + 1, event().steps[i]);
    ExpectOnTime(StepAndTime(watch, event().steps[i]), after);
  }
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

// The instants come four seconds after the start, so the watch is ticking when they pass.
INSTANTIATE_TEST_SUITE_P(HalfASecondBack, ClockEventsTest, Case({"UTC", k20040506101015, {-0.5}}),
                         NameOfBuild);
INSTANTIATE_TEST_SUITE_P(TenSecondsBackThreeTimes, ClockEventsTest,
                         Case({"UTC", k20040506101015, {-10, -10, -10}}), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(AnHourBack, ClockEventsTest, Case({"UTC", k20040506101015, {-3600}}),
                         NameOfBuild);
INSTANTIATE_TEST_SUITE_P(AnHourForward, ClockEventsTest, Case({"UTC", k20040506101015, {3600}}),
                         NameOfBuild);
INSTANTIATE_TEST_SUITE_P(ADayForward, ClockEventsTest, Case({"UTC", k20040506101015, {86400}}),
                         NameOfBuild);
INSTANTIATE_TEST_SUITE_P(NewYorkSpringForward, ClockEventsTest,  // 2004-04-04 02:00 EST
                         Case({"America/New_York", 1081061996, {}}), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(NewYorkFallBack, ClockEventsTest,  // 2004-10-31 02:00 EDT
                         Case({"America/New_York", 1099202396, {}}), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(BerlinFallBack, ClockEventsTest,  // 2004-10-31 03:00 CEST
                         Case({"Europe/Berlin", 1099184396, {}}), NameOfBuild);
INSTANTIATE_TEST_SUITE_P(Year2038, ClockEventsTest,  // 2038-01-19 03:14:08 UTC
                         Case({"UTC", 2147483644, {}}), NameOfBuild);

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
  const std::vector<double> changes = PictureChanges(watch, 0);
  ASSERT_EQ(changes.size(), 1u) << "the watch stopped";
  std::printf("[ clock    ] %s: the picture changed %ld ms after the message was asked for\n",
              GetParam(), std::lround((changes[0] - asked) * 1000));
  EXPECT_LT(changes[0] - asked, 0.45) << "the watch waited for its timer";
  int status = -1;
  EXPECT_TRUE(sender->WaitForExit(status, 10000) && status == 0) << "the message was not sent";
}

// Only Wine's own programs can tell Wine's windows anything, so the Windows build alone.
std::string WindowsOnly(const ::testing::TestParamInfo<const char*>&) { return "Windows"; }
INSTANTIATE_TEST_SUITE_P(TimeSet, SystemEventTest, ::testing::Values("time"), WindowsOnly);
INSTANTIATE_TEST_SUITE_P(Resumed, SystemEventTest, ::testing::Values("resume"), WindowsOnly);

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
