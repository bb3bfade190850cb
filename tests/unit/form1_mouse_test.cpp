/*
 * Presses the mouse buttons on a form that has a place but was never loaded, and checks drags,
 * menus and settings writes. Left drags and then saves, middle only saves, right opens the menu;
 * follow mode turns off the first two. Positions are saved in twips, read from where the fake's
 * window ended up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/form1.h"
#include "fake_platform.h"

namespace tavrik {
namespace {

using testing::FakePlatform;
using Writes = std::vector<std::string>;

class Mouse : public ::testing::Test {
 protected:
  // The size comes first, as moving keeps it. Without Load the settings logs start empty.
  void SetUp() override {
    platform.SetClockWindowSize({25, 33});
    form.Move(4815, 900);  // 321, 60 pixels
  }
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
};

// -4 * 15 = -60 and 100 * 15 = 1500: a place off the screen is saved as it is, unclamped.
TEST_F(Mouse, LeftDragSavesWhereTheWatchWasDropped) {
  platform.drop_at = {-4, 100};
  form.OnMouseDown(1);
  EXPECT_EQ(platform.drags, 1);
  EXPECT_EQ(platform.writes, (Writes{"LOCATION/X=-60", "LOCATION/Y=1500"}));
}

TEST_F(Mouse, PressWithoutMovingWritesTheSamePositionAgain) {
  platform.drop_at = {321, 60};
  form.OnMouseDown(1);
  EXPECT_EQ(platform.writes, (Writes{"LOCATION/X=4815", "LOCATION/Y=900"}));
}

// 100 * 1440 / 110 = 1309.0909..., written with seven significant digits.
TEST_F(Mouse, PositionKeepsItsFractionWhereAPixelIsNoWholeNumberOfTwips) {
  platform.twips_per_pixel = 1440.0 / 110;  // 110 dots per inch
  platform.drop_at = {100, -3};
  form.OnMouseDown(1);
  EXPECT_EQ(platform.writes, (Writes{"LOCATION/X=1309.091", "LOCATION/Y=-39.27273"}));
}

TEST_F(Mouse, MiddlePressWritesTheUnchangedPositionWithoutMoving) {
  form.OnMouseDown(4);
  EXPECT_EQ(platform.drags, 0);
  EXPECT_EQ(platform.writes, (Writes{"LOCATION/X=4815", "LOCATION/Y=900"}));
}

TEST_F(Mouse, FollowModeStopsDragAndWrites) {
  menu.mAct.Checked = true;
  form.OnMouseDown(1);
  form.OnMouseDown(4);
  EXPECT_EQ(platform.drags, 0);
  EXPECT_TRUE(platform.writes.empty());
}

// No choice is queued, so the menu returns 0 and no command runs.
TEST_F(Mouse, RightPressOpensTheMenuInEitherModeAndWritesNothing) {
  form.OnMouseDown(2);
  menu.mAct.Checked = true;
  form.OnMouseDown(2);
  ASSERT_EQ(platform.popups.size(), 2u);
  EXPECT_EQ(platform.popups[1][2].caption, "アクティブウィンドウに張り付く");
  EXPECT_TRUE(platform.popups[1][2].checked);
  EXPECT_TRUE(platform.writes.empty());
  EXPECT_EQ(platform.drags, 0);
}

TEST_F(Mouse, MovementActivatesTheWatchWindow) {
  form.OnMouseMove();
  EXPECT_EQ(platform.activated, (Writes{"Tavrik"}));
  EXPECT_TRUE(platform.writes.empty());
}

}  // namespace
}  // namespace tavrik
