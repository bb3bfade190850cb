/*
 * Checks the arithmetic that places the watch over another window: pixels go in, twips come out,
 * with the watch centred on the window and four pixels above its top edge. A table covers one
 * density and its edge cases, and a separate test repeats the centring at another density.
 */
#include "clock/follow_position.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

struct FollowCase {
  const char* what;
  PixelRect window;
  float left, top;
};

class FollowPositionOf : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowPositionOf, CentresFourPixelsAboveTheTopEdge) {
  const FollowCase& c = GetParam();
  const TwipPosition p = FollowPosition(c.window, 15, 15, 375);
  EXPECT_EQ(p.left, c.left) << c.what;
  EXPECT_EQ(p.top, c.top) << c.what;
}

// The first case: 640 pixels are 9600 twips, less 375 leaves 9225, half is 4612, plus 1500 gives
// 6112; the top is 750 - 60 = 690.
INSTANTIATE_TEST_SUITE_P(
    Windows, FollowPositionOf,
    ::testing::Values(FollowCase{"worked example", {100, 50, 740, 530}, 6112, 690},
                      // d = 300 - 375 = -75 halves toward zero to -37, not -38
                      FollowCase{"narrower than the watch", {200, 100, 220, 300}, 2963, 1440},
                      FollowCase{"maximised at the top", {0, 0, 1920, 1050}, 14212, -60},
                      FollowCase{"left of the screen", {-500, 20, -100, 80}, -4688, 240},
                      FollowCase{"nothing to read", {0, 0, 0, 0}, -187, -60}));

TEST(FollowPosition, KeepsTheCentreLinesTogetherAtOtherDensities) {
  // 12 twips per pixel (120 dpi): the watch is 31 pixels = 372 twips wide.
  const TwipPosition p = FollowPosition({100, 50, 741, 530}, 12, 12, 372);
  // Back in pixels, so both centres can be compared; the tolerance is one twip.
  const double watch_centre = (p.left + 372 / 2.0) / 12;
  EXPECT_NEAR(watch_centre, 100 + 641 / 2.0, 1.0 / 12);
  EXPECT_EQ(p.top, 50 * 12 - 48);
}

}  // namespace
}  // namespace tavrik
