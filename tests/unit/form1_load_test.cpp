/*
 * Runs the form's start-up against the in-memory platform and checks what it reads, how it sets
 * the menu, hands and picture, and where it puts the window. The settings text must be in the fake
 * before Load runs, since Load takes theme, follow mode and position from it. Results are then
 * read from the form, the menu and the fake's logs. Start-up is expected to write nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "clock/form1.h"
#include "fake_platform.h"
#include "skin/themes.h"

namespace tavrik {
namespace {

using testing::FakePlatform;

// Platform and menu are declared before the form because it is built from them; members are built
// in this order and destroyed in reverse, so the form never outlives either.
struct Started {
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};

  // A null pointer means no settings file, which differs from a pointer to empty text: that is a
  // file without entries.
  explicit Started(const std::string* ini) {
    if (ini) {
      platform.ini_text = *ini;
      platform.ini_exists = true;
    }
    form.Load();
  }
  // Once two items are checked the result stays -2, since a further one no longer finds -1.
  int CheckedColour() const {
    int checked = -1;
    for (int i = 0; i < 4; ++i) {
      if (menu.mColor[i].Checked) checked = checked == -1 ? i : -2;
    }
    return checked;  // -1 none, -2 several
  }
};

TEST(Load, WithoutSettingsFileCentresThemeZero) {
  Started s(nullptr);
  EXPECT_EQ(s.CheckedColour(), 0);
  EXPECT_FALSE(s.menu.mAct.Checked);
  // Moved to 14212 x 7852 twips: pixels 947.47 and 523.47.
  EXPECT_EQ(s.platform.moves.back(), (PixelPoint{947, 523}));
  // The form reports the whole-pixel place, 947 * 15 = 14205 twips, not the 14212 it aimed for.
  EXPECT_EQ(s.form.Left(), 947 * 15.0f);
  EXPECT_EQ(s.form.Width(), 375.0f);
  EXPECT_EQ(s.form.Height(), 495.0f);
  EXPECT_TRUE(s.platform.shown_topmost);
  EXPECT_EQ(s.platform.applied_region.size(), 272u);
  // X comes back empty, so Y is not asked for at all.
  EXPECT_EQ(s.platform.reads,
            (std::vector<std::string>{"WATCH/ZOOM", "WATCH/COLOR", "WATCH/FIX", "LOCATION/X"}));
  EXPECT_TRUE(s.platform.writes.empty());
  EXPECT_EQ(s.platform.paths.front(), "C:\\Tools\\Tavrik.ini");
}

// With X present it is read a second time and Y follows, which makes six entries in the log. 735 /
// 15 = 49 and 600 / 15 = 40 pixels.
TEST(Load, ReadsFiveTimesWhenXIsPresentAndNeverWrites) {
  const std::string ini = "[LOCATION]\r\nX=735\r\nY=600\r\n";
  Started s(&ini);
  EXPECT_EQ(s.platform.reads, (std::vector<std::string>{"WATCH/ZOOM", "WATCH/COLOR", "WATCH/FIX",
                                                        "LOCATION/X", "LOCATION/X", "LOCATION/Y"}));
  EXPECT_TRUE(s.platform.writes.empty());
  EXPECT_EQ(s.platform.moves.back(), (PixelPoint{49, 40}));
}

struct ColourCase {
  std::string value;
  int checked;  // -1: none
  std::uint32_t second_hand;
  std::uint32_t hour_hand;
};

class LoadColour : public ::testing::TestWithParam<ColourCase> {};

// Line1 is the second hand; Line2 and Line3 share the other colour. A value that matches no theme
// leaves all three at 0.
TEST_P(LoadColour, ChecksAndAppliesOnlyExactThemes) {
  const std::string ini = "[WATCH]\r\nCOLOR=" + GetParam().value + "\r\n";
  Started s(&ini);
  EXPECT_EQ(s.CheckedColour(), GetParam().checked) << GetParam().value;
  EXPECT_EQ(s.form.Line1.BorderColor, GetParam().second_hand);
  EXPECT_EQ(s.form.Line2.BorderColor, GetParam().hour_hand);
  EXPECT_EQ(s.form.Line3.BorderColor, GetParam().hour_hand);
}

// The value is compared as a number: 2.0 is theme 2, but 1.5 matches none. Text without a number
// counts as 0 and so picks theme 0, while 1e999 is too large for any theme.
INSTANTIATE_TEST_SUITE_P(Values, LoadColour,
                         ::testing::Values(ColourCase{"2", 2, 0x0000FF, 0xFF8000},
                                           ColourCase{" 3 ", 3, 0x0000FF, 0x000000},
                                           ColourCase{"1", 1, 0xFF0000, 0xFF80FF},
                                           ColourCase{"7", -1, 0, 0}, ColourCase{"-1", -1, 0, 0},
                                           ColourCase{"1.5", -1, 0, 0},
                                           ColourCase{"2.0", 2, 0x0000FF, 0xFF8000},
                                           ColourCase{"abc", 0, 0x0000FF, 0xFFFFFF},
                                           ColourCase{"1e999", -1, 0, 0}));

// The background falls back to theme 0 although no menu item is checked and the hands get no theme
// colour.
TEST(LoadColour, UnknownThemeShowsPictureZero) {
  const std::string seven = "[WATCH]\r\nCOLOR=7\r\n";
  const std::string zero = "[WATCH]\r\nCOLOR=0\r\n";
  Started unknown(&seven);
  Started black(&zero);
  EXPECT_EQ(unknown.form.Picture(), black.form.Picture());
}

class LoadFix : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

// Case matters, but blanks around the value do not.
TEST_P(LoadFix, FollowsOnlyForExactlyTRUE) {
  const std::string ini = "[WATCH]\r\nFIX=" + GetParam().first + "\r\n";
  Started s(&ini);
  EXPECT_EQ(s.menu.mAct.Checked, GetParam().second) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(Values, LoadFix,
                         ::testing::Values(std::pair{"TRUE", true}, std::pair{"  TRUE  ", true},
                                           std::pair{"true", false}, std::pair{"True", false},
                                           std::pair{"1", false}, std::pair{"FALSE", false},
                                           std::pair{"", false}));

struct PositionCase {
  const char* what;
  std::string location;  // lines of the LOCATION section
  PixelPoint moved_to;   // at 15 twips per pixel
};

class LoadPosition : public ::testing::TestWithParam<PositionCase> {};

// The screen is 1920 x 1080 pixels, 28800 x 16200 twips; the watch 375 x 495.
TEST_P(LoadPosition, RestoresAndClamps) {
  const std::string ini = "[LOCATION]\r\n" + GetParam().location;
  Started s(&ini);
  // One move only: the position is clamped before the window is moved, not corrected afterwards.
  ASSERT_EQ(s.platform.moves.size(), 1u);
  EXPECT_EQ(s.platform.moves[0], GetParam().moved_to) << GetParam().what;
}

// The largest place is 28800 - 375 = 28425 by 16200 - 495 = 15705 twips, pixels 1895 and 1047. An
// empty X centres the watch, while a missing Y or text that is no number counts as 0. 100.7 / 15 =
// 6.71 goes to pixel 7.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadPosition,
    ::testing::Values(
        PositionCase{"X empty, Y ignored", "X=\r\nY=500\r\n", {947, 523}},
        PositionCase{"Y missing", "X=735\r\n", {49, 0}},
        PositionCase{"left of the screen", "X=-60\r\nY=15\r\n", {0, 1}},
        PositionCase{"far right", "X=99999\r\nY=15\r\n", {1895, 1}},
        PositionCase{"flush right stays", "X=28425\r\nY=15705\r\n", {1895, 1047}},
        PositionCase{"beyond the bottom right", "X=28426\r\nY=16000\r\n", {1895, 1047}},
        PositionCase{"fraction to the nearest pixel", "X=100.7\r\nY=0\r\n", {7, 0}},
        PositionCase{"no number", "X=abc\r\nY=xyz\r\n", {0, 0}},
        PositionCase{"huge", "X=1e999\r\nY=1e999\r\n", {1895, 1047}},
        PositionCase{"huge negative", "X=-1e999\r\nY=-1e999\r\n", {0, 0}},
        PositionCase{
            "a thousand digits", "X=" + std::string(1000, '9') + "\r\nY=15\r\n", {1895, 1}}));

// The screen is 300 x 450 twips, smaller than the watch, so no place satisfies both limits. The
// far edge wins: left is -75 and top -45, where the opposite order of clamps would leave 0.
TEST(LoadPosition, ScreenNarrowerThanTheWatchPutsItFlushRight) {
  FakePlatform platform;
  platform.screen = {20, 30};
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  EXPECT_EQ(form.Left(), 300.0f - 375.0f);  // the last clamp runs after the first
  EXPECT_EQ(form.Top(), 450.0f - 495.0f);
}

// The refused outline leads to one message box and then EndProgram, whose exception leaves Load
// before the window is shown.
TEST(Load, FailedOutlineEndsBeforeTheWindowShows) {
  FakePlatform platform;
  platform.shape_fails = true;
  frmMenu menu;
  Form1 form{platform, menu};
  EXPECT_THROW(form.Load(), testing::ProgramEnded);
  EXPECT_FALSE(platform.shown_topmost);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_EQ(platform.message_boxes[0].first, "It failed in plastic surgery of a window.");
  EXPECT_EQ(platform.message_boxes[0].second, "タヴリク");
}

}  // namespace
}  // namespace tavrik
