// What every build's clock cases share: the wall clock's events a watch lives through, the
// faked clock's file that steps it, and the second hand's changes on the screen judged
// against the faked true second.
#pragma once

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

inline constexpr std::int64_t k20040506101015 = 1083838215;

// What the screen may show and still be on time. A true clock changes its second hand a few
// milliseconds after each second and never leaves a second out; the faults these cases catch
// are half a second late or seconds apart, which a loaded machine's delays stay well below.
inline constexpr double kLateAtMost = 0.15;  // seconds after the true second, for the median change
inline constexpr double kGapAtMost = 1.5;    // seconds between two changes
inline constexpr int kChangesTimed = 5;      // after the first change that follows an event
// How long the looks around the median change may take together. Each change is judged at
// the earliest moment it can have come, so a slow screenshot is never charged to the watch;
// with most changes seen within this, ticks all half a second late still go beyond
// kLateAtMost. A look slowed by a loaded machine now and then leaves that standing.
inline constexpr double kLookAtMost = 0.3;

inline double RealNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The "yyyy/mm/dd hh:mm:ss" of a moment in a zone, as the system's own date tool writes it.
inline std::string LocalText(const std::string& zone, std::int64_t seconds) {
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

// Whether a tip read shows one of the seconds from `first` to `last` in the zone.
inline bool ShowsASecondOf(const std::string& read, const std::string& zone, std::int64_t first,
                           std::int64_t last) {
  for (std::int64_t s = first; s <= last; ++s) {
    if (read == LocalText(zone, s)) return true;
  }
  return false;
}

// How far past the true second a change came: slightly early reads as a little below zero.
inline double Lateness(double faked) { return faked + 0.1 - std::floor(faked + 0.1) - 0.1; }

inline std::string Milliseconds(const std::vector<double>& seconds) {
  std::ostringstream out;
  for (double s : seconds) out << ' ' << std::lround(s * 1000);
  return out.str();
}

struct ClockEvent {
  const char* zone;
  std::int64_t start;         // where the faked clock starts, in seconds since 1970
  std::vector<double> steps;  // each moves the wall clock by so many seconds, in turn
};

inline void PrintTo(const ClockEvent& event, std::ostream* out) {
  *out << event.zone << " from " << event.start << ", steps" << Milliseconds(event.steps) << " ms";
}

// The events; the instants come four seconds after the start, so the watch is ticking when
// they pass.
inline const ClockEvent kHalfASecondBack{"UTC", k20040506101015, {-0.5}};
inline const ClockEvent kTenSecondsBackThreeTimes{"UTC", k20040506101015, {-10, -10, -10}};
inline const ClockEvent kAnHourBack{"UTC", k20040506101015, {-3600}};
inline const ClockEvent kAnHourForward{"UTC", k20040506101015, {3600}};
inline const ClockEvent kADayForward{"UTC", k20040506101015, {86400}};  // as after a resume
inline const ClockEvent kNewYorkSpringForward{"America/New_York", 1081061996, {}};  // 02:00 EST
inline const ClockEvent kNewYorkFallBack{"America/New_York", 1099202396, {}};       // 02:00 EDT
inline const ClockEvent kBerlinFallBack{"Europe/Berlin", 1099184396, {}};           // 03:00 CEST
inline const ClockEvent kYear2038{"UTC", 2147483644, {}};  // 2038-01-19 03:14:08 UTC

// The offset that puts the faked clock near `start` a whole number of seconds from the true
// clock: so it keeps the true clock's phase, and the test knows the faked time to the
// millisecond from its own clock.
inline double OffsetToStartAt(std::int64_t start) {
  return static_cast<double>(start - static_cast<std::int64_t>(std::floor(RealNow())));
}

// The middle of a faked second, where the watch waits for its next tick.
inline void WaitForTheMiddleOfASecond(double offset) {
  while (Lateness(RealNow() + offset) < 0.45) usleep(5000);
}

// A change of the picture, in faked seconds: it was not yet shown when the last look that did
// not show it began, and was shown when the first look that did ended.
struct SeenChange {
  double after;
  double by;
};

// The changes of what `look` returns, the first one after the call and `count` more, each a
// new second's hand.
template <class Look>
std::vector<SeenChange> TimedChanges(Look&& look, double offset, int count) {
  std::vector<SeenChange> changes;
  double began = RealNow();
  auto shown = look();
  const double give_up = RealNow() + 4.0 * (count + 1);
  while (static_cast<int>(changes.size()) <= count && RealNow() < give_up) {
    const double looking = RealNow();
    auto now = look();
    const double looked = RealNow();
    if (now != shown) {
      shown = std::move(now);
      // A picture still being painted changes twice within moments; it counts once.
      if (changes.empty() || looked + offset - changes.back().by > 0.1) {
        changes.push_back({began + offset, looked + offset});
      }
    } else {
      usleep(1000);
    }
    began = looking;
  }
  return changes;
}

// Whether the changes after the first one come on the true second, never seconds apart. Each
// is judged at the earliest moment it can have come, and gaps at their shortest.
inline void ExpectOnTime(const std::vector<SeenChange>& changes, const std::string& after) {
  std::vector<double> bys;
  for (const SeenChange& change : changes) bys.push_back(change.by);
  ASSERT_EQ(changes.size(), std::size_t{kChangesTimed + 1})
      << "the picture changed only " << changes.size() << " times in " << 4 * (kChangesTimed + 1)
      << " s after " << after << ", by" << Milliseconds(bys);
  std::vector<double> late, gaps, looks;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    looks.push_back(changes[i].by - changes[i].after);
    late.push_back(Lateness(changes[i].by) - looks.back());
    gaps.push_back(changes[i].after - changes[i - 1].by);
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const double widest = *std::max_element(gaps.begin(), gaps.end());
  std::printf("[ clock    ] %s: ms late%s; ms apart%s; ms looked%s\n", after.c_str(),
              Milliseconds(late).c_str(), Milliseconds(gaps).c_str(), Milliseconds(looks).c_str());
  EXPECT_LE(median(late), kLateAtMost) << after << ": ms late" << Milliseconds(late);
  EXPECT_LE(widest, kGapAtMost) << after << ": ms apart" << Milliseconds(gaps);
  EXPECT_LE(median(looks), kLookAtMost)
      << after << ": the screen's pictures took too long to time the hand, ms"
      << Milliseconds(looks);
}

// The second hand through the event: timed running over its instant, or after each of its
// steps. `changes(count)` times the next changes, `step(seconds)` moves the wall clock.
template <class Changes, class Step>
void ExpectOnTimeThrough(const ClockEvent& event, Changes&& changes, Step&& step) {
  if (event.steps.empty()) ExpectOnTime(changes(kChangesTimed), "running over the instant");
  for (std::size_t i = 0; i < event.steps.size(); ++i) {
    char after[64];
    std::snprintf(after, sizeof after, "step %zu of %+g s", i + 1, event.steps[i]);
    step(event.steps[i]);
    ExpectOnTime(changes(kChangesTimed), after);
  }
}

}  // namespace e2e
