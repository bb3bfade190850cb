// What the watch shows: the composed face and hands at the faked time, and the date and time
// in its hover tip.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "driver/screen_text.h"
#include "tavrik_test.h"

namespace e2e {
namespace {

class WatchFaceTest : public TavrikTest {
 protected:
  // Hovers over the centre pin and waits for the tip window.
  std::optional<Window> HoverForTip(const Rect& watch) {
    PointerAway();
    x_.MovePointer(watch.x + 12, watch.y + 16);
    std::optional<Window> tip;
    WaitUntil([&] { return (tip = x_.FindViewableWindow(IsTipText)).has_value(); });
    return tip;
  }
};

TEST_P(WatchFaceTest, HoverTipShowsTheFakedDateAndTimeAndKeepsTicking) {
  const Window watch = desktop_.StartTavrik();
  const auto tip = HoverForTip(WatchAt(watch));
  ASSERT_TRUE(tip) << "no tip window appeared";
  const std::string first = x_.Title(*tip);
  EXPECT_EQ(first.substr(0, 15), kFakeDate) << first;  // the faked clock runs on
  EXPECT_EQ(x_.WmName(*tip), first);
  // The shown tip follows the ticks.
  EXPECT_TRUE(WaitUntil([&] { return x_.Viewable(*tip) && x_.Title(*tip) != first; }))
      << "tip stayed at " << first;
}

// The tip as the screen shows it: a small unmanaged window that pops up just by the pointer,
// found by where it is rather than by what it is called.
std::optional<Rect> TipNear(XSession& x, Window watch, int pointer_x, int pointer_y) {
  for (Window w : x.AllWindows()) {
    XWindowAttributes a;
    if (w == watch || !XGetWindowAttributes(x.display(), w, &a) || !a.override_redirect ||
        a.map_state != IsViewable || a.width < 40 || a.height < 8) {
      continue;
    }
    const auto at = x.Geometry(w);
    if (at && std::abs(at->x - pointer_x) < 80 && std::abs(at->y - pointer_y) < 80) return at;
  }
  return std::nullopt;
}

TEST_P(WatchFaceTest, HoverTipShowsTheFakedDateAndTimeLegiblyOnTheScreenAndKeepsTicking) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = WatchAt(watch);
  PointerAway();
  const int px = at.x + 12, py = at.y + 16;
  x_.MovePointer(px, py);
  std::optional<Rect> tip;
  ASSERT_TRUE(WaitUntil([&] { return (tip = TipNear(x_, watch, px, py)).has_value(); }))
      << "no tip window by the pointer";
  // A tick may repaint the tip while it is captured: such a look is taken again.
  std::vector<std::uint32_t> shown;
  const auto ReadTip = [&](std::string& read, const std::function<bool()>& wanted) {
    return WaitUntil([&] {
      shown = x_.ScreenPixels(*tip);
      read = ReadTextLine(shown, tip->width, tip->height, "0123456789/: ");
      return IsTipText(read) && wanted();
    });
  };
  // The left half of the tip holds the date, which stays put while the seconds run.
  const auto DateHalf = [&](const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> half;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (static_cast<int>(i % tip->width) < tip->width / 2) half.push_back(pixels[i]);
    }
    return half;
  };
  std::string first, later;
  ASSERT_TRUE(ReadTip(first, [] { return true; })) << "the tip's pixels read \"" << first << "\"";
  const std::vector<std::uint32_t> first_date = DateHalf(shown);
  // The faked clock starts at 10:10:15 and runs on.
  EXPECT_EQ(first.substr(0, 15), kFakeDate) << first;
  // The tip on the screen follows the ticks while it shows, and each tick paints it afresh:
  // a few seconds on, the date looks exactly as it did, not darkened by text drawn over text.
  const auto Seconds = [](const std::string& tip_text) {
    const tavrik::LocalTime t = ParseTip(tip_text);
    return (t.hour * 60 + t.minute) * 60 + t.second;
  };
  EXPECT_TRUE(ReadTip(later, [&] { return Seconds(later) >= Seconds(first) + 3; }))
      << "the tip read " << first << " and last \"" << later << "\"";
  EXPECT_TRUE(WaitUntil([&] { return DateHalf(x_.ScreenPixels(*tip)) == first_date; }))
      << "the date in the tip changed between " << first << " and " << later;
  EXPECT_EQ(later.substr(0, 15), kFakeDate) << later;
}

TEST_P(WatchFaceTest, ScreenShowsTheGoldenWatchAtTheTipTime) {
  // The slowed clock starts at 10:10:15, so the tip reads that second or the next one.
  const std::map<std::string, golden::GoldenPicture> goldens = {
      {"2004/05/06 10:10:15", golden::LoadGolden(std::string("watch-101015-theme0.txt"))},
      {"2004/05/06 10:10:16", golden::LoadGolden(std::string("watch-101016-theme0.txt"))}};
  desktop_.SetFakeTime(GoldenWatchIn(0).fake_time);
  const Window watch = desktop_.StartTavrik();
  const Rect at = WatchAt(watch);
  const auto tip = HoverForTip(at);
  ASSERT_TRUE(tip);
  std::string seen;
  // A tick may land between reading the tip and reading the screen; such a look is
  // repeated, and only one whose tip time stayed put counts.
  const bool matched = WaitUntil([&] {
    const std::string before = x_.Title(*tip);
    const std::vector<std::uint32_t> screen = x_.ScreenPixels(at);
    seen = x_.Title(*tip);
    const auto golden = goldens.find(seen);
    return before == seen && golden != goldens.end() &&
           golden::Differences(golden->second, screen, kWatchWidth).empty();
  });
  EXPECT_TRUE(matched) << "last tip time " << seen;
  EXPECT_EQ(seen.substr(0, 15), kFakeDate);
}

TAVRIK_TEST_BOTH_BUILDS(WatchFaceTest);

}  // namespace
}  // namespace e2e
