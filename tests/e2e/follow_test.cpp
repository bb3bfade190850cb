// Follow mode: the watch rides on the foreground window's title bar, and stays put while it
// is the foreground window itself.
#include <gtest/gtest.h>

#include "tavrik_test.h"

namespace e2e {
namespace {

using FollowTest = TavrikTest;

TEST_P(FollowTest, WatchParksOnTheForegroundWindowAndStaysWhileItIsForegroundItself) {
  PointerAway();  // away from where the watch comes up, which would activate it
  const Window watch = desktop_.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  const auto target = desktop_.OpenClientWindow("Follow me", {301, 300, 400, 200});
  x_.Activate(target->id());
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == target->id(); }));
  const auto frame = x_.Frame(target->id());
  ASSERT_TRUE(frame);
  EXPECT_GT(frame->top, 0) << "openbox should give the window a title bar";
  const Rect outer = *target->OuterRect();
  const Rect parked = WatchParkedOver(outer);
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == parked; }))
      << "watch at " << Describe(WatchAt(watch)) << ", expected " << Describe(parked);

  // Hovering activates the watch; the follow step then leaves it where it is.
  // The tip showing proves the program has seen the pointer over the watch.
  x_.MovePointer(parked.x + 12, parked.y + 16);
  ASSERT_TRUE(
      WaitUntil([&] { return desktop_.TipNear(watch, parked.x + 12, parked.y + 16).has_value(); }));
  XMoveWindow(x_.display(), target->id(), 500, 420);
  x_.Sync();
  ASSERT_TRUE(WaitUntil([&] { return target->OuterRect() != outer; }));
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_EQ(WatchAt(watch), parked);

  // Back on the window, the watch follows it to its new place.
  PointerAway();
  x_.Activate(target->id());
  EXPECT_TRUE(WaitUntil([&] { return WatchAt(watch) == WatchParkedOver(*target->OuterRect()); }))
      << "watch at " << Describe(WatchAt(watch)) << ", expected "
      << Describe(WatchParkedOver(*target->OuterRect()));
}

TAVRIK_TEST_BOTH_BUILDS(FollowTest);

}  // namespace
}  // namespace e2e
