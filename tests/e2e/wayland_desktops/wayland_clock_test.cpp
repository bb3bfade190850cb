// The native watch's clock: the zone changed under it, and what a wall clock goes through
// (steps, a resume, a daylight-saving change) timed on the second hand and read on the tip.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clock_steps.h"

namespace e2e {
namespace {

// The zone changed under the running watch, in a mount namespace of its own: a bind mount over
// its /etc/localtime from outside, from Tokyo, where the faked start reads 19:10:15, to UTC, where
// it is 10:10:15.
class SwayZoneTest : public WaylandWatchTest {
 protected:
  std::string ZoneCopy(const char* zone) {
    const auto copy = folder_.path() / ("zone-" + std::filesystem::path(zone).filename().string());
    std::filesystem::copy_file(SystemFile("/usr/share/zoneinfo") / zone, copy);
    return copy.string();
  }
  bool RunsToSuccess(const std::vector<std::string>& argv) {
    ChildProcess child({argv, {}, "", ""});
    int status = -1;
    return child.WaitForExit(status, 30'000) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_P(SwayZoneTest, TipMovesToTheNewZone) {
  if (!RunsToSuccess({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/true"})) {
    GTEST_SKIP() << "no mount namespace of our own can be made here (it takes root)";
  }
  const std::string tokyo = ZoneCopy("Asia/Tokyo"), utc = ZoneCopy("UTC");
  StartWatch(kPlace, "@2004-05-06 19:10:15",
             {"/usr/bin/unshare", "--propagation", "private", "-m", "/bin/sh", "-c",
              "mount --bind \"$0\" /etc/localtime && exec \"$@\"", tokyo});
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  compositor().MovePointer(kWatchX + 12, kWatchY + 16);
  compositor().MovePointer(kWatchX + 13, kWatchY + 17);
  const Screenshot before = Capture();
  const Rect below{kWatchX - 200, kWatchY + kWatchHeight, 500, 80};
  std::string text;
  const auto tip_reads = [&](const std::string& start) {
    return WaitUntil([&] {
      const Screenshot shot = Capture();
      const std::optional<Rect> tip = ChangedBox(before, shot, below, {});
      if (!tip || tip->height < 10) return false;
      text = ReadTipText(shot.Crop(*tip), *tip);
      return IsTipText(text) && text.rfind(start, 0) == 0;
    });
  };
  ASSERT_TRUE(tip_reads("2004/05/06 19:")) << "not Tokyo's time at the start: \"" << text << "\"";
  // Into the watch's root as well as its namespace: it may run in a system root of its own.
  ASSERT_TRUE(RunsToSuccess({"/usr/bin/nsenter", "-t", std::to_string(tavrik_.pid()), "-m", "-r",
                             "/usr/bin/mount", "--bind", utc, "/etc/localtime"}));
  EXPECT_TRUE(tip_reads("2004/05/06 10:")) << "the tip after the change read \"" << text << "\"";
}

// What a wall clock goes through under the running watch, as on the X11 and Windows builds:
// NTP's and the user's steps, a resume, a daylight-saving change. The faked clock is read
// afresh from a file the case steps, as the wall clock steps while the monotonic one, which
// GLib's timers keep, runs on; the second hand is timed on screenshots, the tip read after.
class WaylandClockTest : public WaylandWatchTest {
 protected:
  void StartAt(const ClockEvent& event) {
    offset_ = OffsetToStartAt(event.start);
    WriteClockOffset(ClockFile(), offset_);
    more_environment_ = {{"FAKETIME_TIMESTAMP_FILE", ClockFile().string()},
                         {"FAKETIME_NO_CACHE", "1"},
                         {"TZ", event.zone}};
    StartWatch(kPlace, "");
  }
  std::filesystem::path ClockFile() const { return folder_.path() / "faked-clock"; }

  // Screenshots of the watch alone: grim's or KWin's whole output takes 30 to 80 ms, a
  // tenth of a second on a loaded machine, and each change is known only to lie between two.
  std::vector<SeenChange> PictureChanges(int count) {
    const Rect watch{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
    return TimedChanges([&] { return compositor().CaptureArea(watch).pixels; }, offset_, count);
  }
  // Moves the wall clock at the middle of a faked second, where the watch waits for its next
  // tick.
  void Step(double seconds) {
    WaitForTheMiddleOfASecond(offset_);
    offset_ += seconds;
    WriteClockOffset(ClockFile(), offset_);
  }

  // The tip read from the screen shows the faked time in the zone: a second while its picture
  // was taken, or the one before when the tick of that second had not yet painted it.
  void ExpectTipShowsTheTime(const std::string& zone) {
    compositor().MovePointer(kWatchX + 12, kWatchY + 16);
    compositor().MovePointer(kWatchX + 13, kWatchY + 17);
    const Screenshot before = Capture();
    const Rect below{kWatchX - 200, kWatchY + kWatchHeight, 500, 80};
    std::string read, wanted;
    const bool shown = WaitUntil([&] {
      const auto first = static_cast<std::int64_t>(std::floor(RealNow() + offset_)) - 1;
      const Screenshot shot = Capture();
      const auto last = static_cast<std::int64_t>(std::floor(RealNow() + offset_));
      const std::optional<Rect> tip = ChangedBox(before, shot, below, {});
      if (!tip || tip->height < 10) return false;
      read = ReadTipText(shot.Crop(*tip), *tip);
      wanted = LocalText(zone, last);
      return ShowsASecondOf(read, zone, first, last);
    });
    EXPECT_TRUE(shown) << "the tip read \"" << read << "\" at " << wanted;
  }

  void LiveThrough(const ClockEvent& event) {
    StartAt(event);
    ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
    // Ticking: two changes seen, so the first tick's drawing is behind us.
    ASSERT_EQ(PictureChanges(1).size(), 2u) << "the watch is not ticking";
    ExpectOnTimeThrough(
        event, [&](int count) { return PictureChanges(count); },
        [&](double seconds) { Step(seconds); });
    ExpectTipShowsTheTime(event.zone);
  }

  double offset_ = 0;
};

// Some of the X11 build's events, enough for each way a wakeup could go wrong: a step back
// within the second, one back and one forward by far, and a zone's own change of offset.
TEST_P(WaylandClockTest, SecondHandKeepsToTheTrueSecondAndTheTipShowsTheTime) {
  const struct {
    const char* name;
    const ClockEvent& event;
  } cases[] = {{"half a second back", kHalfASecondBack},
               {"an hour back", kAnHourBack},
               {"a day forward, as after a resume", kADayForward},
               {"New York falling back", kNewYorkFallBack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveThrough(c.event);
    PointerAway();
    tavrik_.Stop();
  }
}

TAVRIK_TEST_ON_SWAY(SwayZoneTest);
TAVRIK_TEST_ON_LAYER_SHELL(WaylandClockTest);

}  // namespace
}  // namespace e2e
