// What the watch shows: the composed face and hands at the faked time, and the date and time
// in its hover tip.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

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

TEST_P(WatchFaceTest, HoverTipShowsTheFakedDateAndTimeLegiblyOnTheScreen) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = WatchAt(watch);
  PointerAway();
  const int px = at.x + 12, py = at.y + 16;
  x_.MovePointer(px, py);
  std::optional<Rect> tip;
  ASSERT_TRUE(WaitUntil([&] { return (tip = TipNear(x_, watch, px, py)).has_value(); }))
      << "no tip window by the pointer";
  // A tick may repaint the tip while it is captured: such a look is taken again.
  std::string read;
  EXPECT_TRUE(WaitUntil([&] {
    read = ReadTextLine(x_.ScreenPixels(*tip), tip->width, tip->height, "0123456789/: ");
    return IsTipText(read);
  })) << "the tip's pixels read \""
      << read << "\"";
  // The faked clock starts at 10:10:15 and runs on.
  EXPECT_EQ(read.substr(0, 15), kFakeDate) << read;
}

TEST_P(WatchFaceTest, ScreenShowsTheComposedWatchAtTheTipTime) {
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
    if (before != seen || !IsTipText(seen)) return false;
    const tavrik::LocalTime t = ParseTip(seen);
    return SameInsideOutline(screen, ComposedWatch(0, t, 0)) ||
           SameInsideOutline(screen, ComposedWatch(0, t, 1));
  });
  EXPECT_TRUE(matched) << "last tip time " << seen;
  EXPECT_EQ(seen.substr(0, 15), kFakeDate);
}

TAVRIK_TEST_BOTH_BUILDS(WatchFaceTest);

}  // namespace
}  // namespace e2e
