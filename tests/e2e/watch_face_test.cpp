// What the watch shows: the composed face and hands at the faked time, and the date and time
// in its hover tip.
#include <gtest/gtest.h>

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
