// Moving the watch with the real mouse: where a left drag drops it is saved in twips and
// restored at the next start; follow mode stops the drag; the middle button saves in place.
#include <gtest/gtest.h>

#include "tavrik_test.h"
#include "watch_menu.h"

namespace e2e {
namespace {

class DragTest : public TavrikTest {
 protected:
  // Presses the left button on the centre pin and moves the pointer by (dx, dy); the move
  // loop may start a moment after the press, so the motion is repeated until the watch
  // follows or the wait ends. Returns whether it followed; the button is still down.
  bool PressAndMoveBy(Window watch, int dx, int dy) {
    const Rect start = WatchAt(watch);
    x_.MovePointer(start.x + 12, start.y + 16);
    x_.PressButton(Button1);
    return WaitUntil([&] {
      x_.MovePointer(start.x + 12 + dx, start.y + 16 + dy);
      return WatchAt(watch) == Rect{start.x + dx, start.y + dy, kWatchWidth, kWatchHeight};
    });
  }
  bool DragBy(Window watch, int dx, int dy) {
    const bool followed = PressAndMoveBy(watch, dx, dy);
    x_.ReleaseButton(Button1);
    return followed;
  }
  bool IniHolds(const std::string& x, const std::string& y) {
    return WaitUntil([&] {
      const auto text = desktop_.IniText();
      return IniValue(text, "X") == x && IniValue(text, "Y") == y;
    });
  }
};

TEST_P(DragTest, LeftDragSavesTheDropInTwipsAndTheNextStartComesBackThere) {
  Window watch = desktop_.StartTavrik();
  const Rect start = WatchAt(watch);
  ASSERT_TRUE(DragBy(watch, -200, -100)) << "the watch did not follow the pointer";
  const Rect dropped{start.x - 200, start.y - 100, kWatchWidth, kWatchHeight};
  EXPECT_TRUE(IniHolds(TwipsText(dropped.x), TwipsText(dropped.y)))
      << desktop_.IniText().value_or("(no file)");
  desktop_.StopTavrik();
  PointerAway();
  watch = desktop_.StartTavrik();
  EXPECT_EQ(WatchAt(watch), dropped);
}

// A hand that lets go and moves straight on: the watch stays where the button went up.
TEST_P(DragTest, DropIsWhereTheButtonWentUpThoughThePointerMovesOnAtOnce) {
  const Window watch = desktop_.StartTavrik();
  const Rect start = WatchAt(watch);
  const bool followed = PressAndMoveBy(watch, 200, 100);
  x_.ReleaseButtonAndMoveOn(Button1, start.x + 12 - 150, start.y + 16 + 200);
  ASSERT_TRUE(followed) << "the watch did not follow the pointer";
  const Rect dropped{start.x + 200, start.y + 100, kWatchWidth, kWatchHeight};
  EXPECT_TRUE(IniHolds(TwipsText(dropped.x), TwipsText(dropped.y)))
      << desktop_.IniText().value_or("(no file)");
  EXPECT_EQ(WatchAt(watch), dropped);
}

TEST_P(DragTest, DropPartlyLeftOfTheScreenIsSavedAsItIsAndClampedAtTheNextStart) {
  Window watch = desktop_.StartTavrik("[LOCATION]\r\nX=1500\r\nY=4500\r\n");
  ASSERT_EQ(WatchAt(watch), (Rect{100, 300, kWatchWidth, kWatchHeight}));
  ASSERT_TRUE(DragBy(watch, -110, 0))
      << "the watch did not follow the pointer; it is at " << Describe(WatchAt(watch));
  EXPECT_TRUE(IniHolds("-150", "4500")) << desktop_.IniText().value_or("(no file)");
  desktop_.StopTavrik();
  PointerAway();
  watch = desktop_.StartTavrik();
  EXPECT_EQ(WatchAt(watch), (Rect{0, 300, kWatchWidth, kWatchHeight}));
}

TEST_P(DragTest, LeftPressInFollowModeNeitherMovesNorWrites) {
  const std::string ini = "[WATCH]\r\nFIX=TRUE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";
  PointerAway();
  const Window watch = desktop_.StartTavrik(ini);
  const Rect start = WatchAt(watch);
  x_.MovePointer(start.x + 12, start.y + 16);
  x_.PressButton(Button1);
  for (int step = 1; step <= 10; ++step) x_.MovePointer(start.x + 12 + 10 * step, start.y + 16);
  x_.ReleaseButton(Button1);
  // The menu opening on a later right click shows the press has been handled.
  WatchMenu menu(desktop_, watch);
  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.Dismiss());
  EXPECT_EQ(WatchAt(watch), start);
  EXPECT_EQ(desktop_.IniText(), ini);
}

TEST_P(DragTest, MiddlePressWritesTheUnchangedPositionWithoutMoving) {
  // The saved texts are not the ones the watch writes, so the rewrite shows.
  PointerAway();
  const Window watch = desktop_.StartTavrik("[LOCATION]\r\nX=4500.0\r\nY=3000.0\r\n");
  const Rect start = WatchAt(watch);
  ASSERT_EQ(start, (Rect{300, 200, kWatchWidth, kWatchHeight}));
  x_.MovePointer(start.x + 12, start.y + 16);
  x_.Click(Button2);
  EXPECT_TRUE(IniHolds("4500", "3000")) << desktop_.IniText().value_or("(no file)");
  EXPECT_EQ(WatchAt(watch), start);
}

TAVRIK_TEST_BOTH_BUILDS(DragTest);

}  // namespace
}  // namespace e2e
