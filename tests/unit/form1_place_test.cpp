// Where the watch stands on several monitors, at start-up and when the monitors change.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "clock/form1.h"
#include "fake_platform.h"

namespace tavrik {
namespace {

using testing::FakePlatform;

// The primary, 1920 x 1080, and a 1280 x 1024 monitor to its right; 15 twips a pixel, so
// the watch is 375 x 495 twips, 25 x 33 pixels.
const std::vector<Monitor> kSideBySide{{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}};
// Windows lists a monitor left of the primary at negative coordinates.
const std::vector<Monitor> kLeftOfPrimary{{{0, 0, 1920, 1080}, true},
                                          {{-1280, -200, 0, 824}, false}};
// X11 lets the primary start anywhere: here on the right, beside a monitor at (0, 0).
const std::vector<Monitor> kPrimaryOnTheRight{{{0, 0, 1280, 600}, false},
                                              {{1280, 0, 2560, 800}, true}};

std::string Location(double x, double y) {
  return "[LOCATION]\r\nX=" + std::to_string(x) + "\r\nY=" + std::to_string(y) + "\r\n";
}

struct PlaceCase {
  const char* what;
  std::vector<Monitor> monitors;
  std::string ini;  // empty: no settings file
  PixelPoint placed;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

class PlaceOnMonitorsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOnMonitorsTest, KeepsAPlaceOnOneMonitorElseClampsOntoThePrimary) {
  const PlaceCase& c = GetParam();
  FakePlatform platform;
  platform.monitors = c.monitors;
  if (!c.ini.empty()) {
    platform.ini_text = c.ini;
    platform.ini_exists = true;
  }
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  ASSERT_EQ(platform.moves.size(), 1u);
  EXPECT_EQ(platform.moves[0], c.placed) << c.what;
  EXPECT_TRUE(platform.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOnMonitorsTest,
    ::testing::Values(
        PlaceCase{"new watch: centred on the primary", kSideBySide, "", {947, 523}},
        PlaceCase{"on the second monitor", kSideBySide, Location(30000, 7500), {2000, 500}},
        PlaceCase{"flush with the second's far corner", kSideBySide, Location(47625, 14865),
                  {3175, 991}},
        PlaceCase{"across the seam: clamped onto the primary", kSideBySide, Location(28500, 150),
                  {1895, 10}},
        PlaceCase{"below the second: clamped", kSideBySide, Location(37500, 15750), {1895, 1047}},
        PlaceCase{"beyond every monitor", kSideBySide, Location(99999, -60), {1895, 0}},
        PlaceCase{"on a monitor at negative coordinates", kLeftOfPrimary, Location(-9000, -1500),
                  {-600, -100}},
        PlaceCase{"partly above that monitor", kLeftOfPrimary, Location(-9000, -3015), {0, 0}},
        PlaceCase{"new watch on a primary off the origin", kPrimaryOnTheRight, "", {1907, 383}},
        PlaceCase{"saved on the monitor at the origin", kPrimaryOnTheRight, Location(750, 750),
                  {50, 50}},
        PlaceCase{"under the monitor at the origin", kPrimaryOnTheRight, Location(750, 9750),
                  {1280, 650}},
        PlaceCase{"far left: the primary's left edge", kPrimaryOnTheRight, Location(-60, 15),
                  {1280, 1}},
        PlaceCase{"huge: the primary's far corner", kPrimaryOnTheRight,
                  "[LOCATION]\r\nX=1e999\r\nY=1e999\r\n", {2535, 767}}));

// Unplugged, plugged again, and down to 800 x 600: the watch follows the saved place by the
// start-up rule, and only a drag or a press writes.
TEST(DisplayChange, ReplacesFromTheSavedPlaceWithoutWriting) {
  FakePlatform platform;
  platform.monitors = kSideBySide;
  platform.ini_text = Location(30000, 7500);
  platform.ini_exists = true;
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  ASSERT_EQ(platform.moves.back(), (PixelPoint{2000, 500}));

  const std::vector<std::pair<std::vector<Monitor>, PixelPoint>> layouts{
      {{{{0, 0, 1920, 1080}, true}}, {1895, 500}},
      {kSideBySide, {2000, 500}},
      {{{{0, 0, 800, 600}, true}}, {775, 500}},
      {kPrimaryOnTheRight, {2000, 500}},
  };
  for (const auto& [monitors, placed] : layouts) {
    platform.monitors = monitors;
    form.OnDisplayChange();
    EXPECT_EQ(platform.moves.back(), placed) << placed.x << "," << placed.y;
  }
  EXPECT_TRUE(platform.writes.empty());
  EXPECT_EQ(platform.ini_text, Location(30000, 7500));
}

TEST(DisplayChange, CentresANewWatchOnTheNewPrimary) {
  FakePlatform platform;
  platform.monitors = kSideBySide;
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  platform.monitors = kPrimaryOnTheRight;
  form.OnDisplayChange();
  EXPECT_EQ(platform.moves.back(), (PixelPoint{1907, 383}));
  EXPECT_FALSE(platform.ini_exists);
}

TEST(DisplayChange, LeavesAFollowingWatchToTheFollowStep) {
  FakePlatform platform;
  platform.ini_text = "[WATCH]\r\nFIX=TRUE\r\n" + Location(30000, 7500);
  platform.ini_exists = true;
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  const std::size_t moves = platform.moves.size();
  platform.screen = {800, 600};
  form.OnDisplayChange();
  EXPECT_EQ(platform.moves.size(), moves);
}

}  // namespace
}  // namespace tavrik
