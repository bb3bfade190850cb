/*
 * Drives the timer handler with a clock that the tests set by hand, and checks the tooltip, the
 * three hands, the repaint and the follow step. A tick stops the timer, updates the hands,
 * restarts the timer, lets messages run and only then looks at follow mode. The stored angles and
 * the second hand's phase carry over from tick to tick, so the order of ticks within a test
 * matters.
 */
#include <gtest/gtest.h>

#include "clock/form1.h"
#include "fake_platform.h"

namespace tavrik {
namespace {

using testing::FakePlatform;

class Ticking : public ::testing::Test {
 protected:
  // The time stands still until the next call, so two ticks in a row fall in the same second.
  void At(int hour, int minute, int second) { platform.now = {2004, 5, 6, hour, minute, second}; }
  void Tick() { form.OnTimer(); }

  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
};

// The angles are 180 - 6 * 15 = 90, 180 - 6 * 10 = 120 and, for the hour, -120 at ten o'clock less
// 0.4 a minute, so -124. The phase flips with each new second and makes the second hand 8 and 7
// pixels long in turn.
TEST_F(Ticking, TenPastTenFifteenMatchesTheWorkedExample) {
  At(10, 10, 15);
  Tick();
  EXPECT_EQ(platform.tooltip, "2004/05/06 10:10:15");
  EXPECT_EQ(form.ToolTipText(), platform.tooltip);
  EXPECT_EQ(form.SecondAngle, 90);
  EXPECT_EQ(form.MinuteAngle, 120);
  EXPECT_EQ(form.HourAngle, -124);
  EXPECT_EQ(form.SecondPhase, 1);
  EXPECT_NEAR(form.Line1.X2 - form.Line1.X1, 120.0, 0.01);  // 8 pixels, pointing right
  EXPECT_NEAR(form.Line3.X2 - form.Line3.X1, 129.98, 0.01);
  EXPECT_NEAR(form.Line2.Y2 - form.Line2.Y1, -50.25, 0.01);

  At(10, 10, 16);
  Tick();
  EXPECT_EQ(form.SecondAngle, 84);
  EXPECT_NEAR(form.Line1.X2 - form.Line1.X1, 6.96 * 15, 0.1);  // 7 pixels this time
  EXPECT_EQ(form.SecondPhase, 0);
}

TEST_F(Ticking, FirstTickDrawsHandsWhoseAngleIsZero) {
  At(6, 30, 30);  // all three angles 0, equal to the stored start values
  Tick();
  // The hands share one pivot, 180 x 240 twips or pixel 12, 16. Y grows downward.
  for (const LineShape* line : {&form.Line1, &form.Line2, &form.Line3}) {
    EXPECT_EQ(line->X1, 180.0f);
    EXPECT_EQ(line->Y1, 240.0f);
    EXPECT_GT(line->Y2, line->Y1);  // pointing down
  }
}

TEST_F(Ticking, SecondHandChangesOnceASecond) {
  At(9, 46, 19);
  Tick();
  const LineShape minute = form.Line3;
  Tick();  // same second
  EXPECT_EQ(form.SecondPhase, 1);

  // 9:46:20 redraws the second hand and the hour hand (-108.4 against -108), not the minute.
  At(9, 46, 20);
  // Blanking the lines makes a redraw visible: a hand the tick skips stays blank.
  form.Line2 = {};
  form.Line3 = {};
  Tick();
  EXPECT_EQ(form.SecondPhase, 0);
  EXPECT_EQ(form.SecondAngle, 60);
  // The stored angle is rounded, so the exact -108.4 differs from it on every tick of this minute
  // and the hour hand is laid out each time.
  EXPECT_EQ(form.HourAngle, -108);
  EXPECT_NE(form.Line2, LineShape{});
  EXPECT_EQ(form.Line3, LineShape{});
  EXPECT_NE(minute, LineShape{});
}

// Cutting off the fraction would give -108 and -113 instead, the latter from -113.6.
TEST_F(Ticking, StoresAnglesRoundedHalfToEven) {
  At(9, 47, 0);  // hour angle -108.8
  Tick();
  EXPECT_EQ(form.HourAngle, -109);
  At(9, 59, 0);
  Tick();
  EXPECT_EQ(form.HourAngle, -114);
}

// The hook samples the timer from inside ProcessMessages, which shows that the restart came before
// it.
TEST_F(Ticking, StopsTheTimerWhileTheHandsChangeAndRestartsItBeforeMessages) {
  bool enabled_during_messages = false;
  platform.on_process_messages = [&] { enabled_during_messages = platform.timer_enabled; };
  Tick();
  EXPECT_EQ(platform.timer_changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(enabled_during_messages);
  EXPECT_EQ(platform.messages_processed, 1);
}

TEST_F(Ticking, NestedTickFindsTheHandStateInOrder) {
  // A tick that runs inside the messages of the previous one, as in an open menu.
  At(10, 10, 15);
  // The inner tick draws second 16 while the outer one, for second 15, is still in its messages.
  // If the outer tick stored its hand state after them, it would put back angle 90 and phase 1
  // over the newer 84 and 0.
  platform.on_process_messages = [&] {
    At(10, 10, 16);
    Tick();
  };
  Tick();
  EXPECT_EQ(form.SecondAngle, 84);
  EXPECT_EQ(form.SecondPhase, 0);
  EXPECT_NEAR(form.Line1.X2 - form.Line1.X1, 104.42, 0.01);
}

// What counts is whether a line's end points changed, not whether it was laid out again.
TEST_F(Ticking, RepaintsOnlyWhenAHandMoved) {
  At(10, 10, 15);
  Tick();
  const int shown = platform.pictures_shown;
  Tick();  // the hour hand is laid out again, on the same place
  EXPECT_EQ(platform.pictures_shown, shown);
  At(10, 10, 16);
  Tick();
  EXPECT_EQ(platform.pictures_shown, shown + 1);
}

// The size is needed because the watch's 375 twips enter the centring. 6112 / 15 = 407.47 goes to
// pixel 407, and 690 / 15 = 46.
TEST_F(Ticking, RunsTheFollowStepOnlyInFollowMode) {
  platform.foreground = 7;
  platform.titles[7] = "Editor";
  platform.rects[7] = {100, 50, 740, 530};
  platform.SetClockWindowSize({25, 33});
  Tick();
  EXPECT_TRUE(platform.moves.empty());

  menu.mAct.Checked = true;
  Tick();
  ASSERT_EQ(platform.moves.size(), 1u);
  EXPECT_EQ(platform.moves[0], (PixelPoint{407, 46}));  // 6112 x 690 twips
}

// The handler must read the menu's check mark after the messages have run; read earlier, the watch
// would first move a tick later.
TEST_F(Ticking, FollowModeSwitchedOnDuringMessagesActsInTheSameTick) {
  platform.foreground = 7;
  platform.titles[7] = "Editor";
  platform.rects[7] = {100, 50, 740, 530};
  platform.on_process_messages = [&] { menu.mAct.Checked = true; };
  Tick();
  EXPECT_EQ(platform.moves.size(), 1u);
}

struct ForegroundCase {
  const char* title;
  bool has_rect;
  bool moves;
};

class FollowStep : public ::testing::TestWithParam<ForegroundCase> {};

// Act is called directly with follow mode off, and still moves the watch: testing the mode is the
// timer handler's job.
TEST_P(FollowStep, LeavesTheWatchOnlyForItsOwnTitle) {
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
  platform.SetClockWindowSize({25, 33});
  platform.foreground = 9;
  platform.titles[9] = GetParam().title;
  if (GetParam().has_rect) platform.rects[9] = {0, 0, 20, 100};
  form.Act();
  EXPECT_EQ(!platform.moves.empty(), GetParam().moves) << GetParam().title;
}

// The title must match exactly, so another case or a trailing blank makes it a foreign window. An
// empty title is followed too, but a window whose rectangle can't be read is not.
INSTANTIATE_TEST_SUITE_P(Titles, FollowStep,
                         ::testing::Values(ForegroundCase{"Tavrik", true, false},
                                           ForegroundCase{"tavrik", true, true},
                                           ForegroundCase{"Tavrik ", true, true},
                                           ForegroundCase{"", true, true},
                                           ForegroundCase{"バージョン情報", true, true},
                                           ForegroundCase{"Editor", false, false}));

// The foreground window is 0 and the fake knows no rectangle for it.
TEST(FollowStepWithoutForeground, LeavesTheWatchWhereItIs) {
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
  form.Act();
  EXPECT_TRUE(platform.moves.empty());
}

}  // namespace
}  // namespace tavrik
