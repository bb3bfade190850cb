#include "clock/visible_frame.h"

#include <gtest/gtest.h>

#include "clock/follow_position.h"

namespace tavrik {
namespace {

constexpr PixelRect kOuter{100, 50, 740, 530};  // 640 x 480

struct MarginsCase {
  const char* what;
  std::optional<InvisibleMargins> margins;
  PixelRect frame;
};

class FrameWithinOuter : public ::testing::TestWithParam<MarginsCase> {};

TEST_P(FrameWithinOuter, LeavesOutTheMarginsOnlyWhereTheyLeaveAFrame) {
  const MarginsCase& c = GetParam();
  EXPECT_EQ(FrameWithin(kOuter, c.margins), c.frame) << c.what;
}

constexpr std::int64_t k32 = 0xFFFFFFFF;

INSTANTIATE_TEST_SUITE_P(
    Margins, FrameWithinOuter,
    ::testing::Values(
        MarginsCase{"none announced", std::nullopt, kOuter},
        MarginsCase{"all zero", InvisibleMargins{0, 0, 0, 0}, kOuter},
        // GTK 3's shadow: wider below than above, the sides alike
        MarginsCase{"a shadow", InvisibleMargins{26, 26, 23, 29}, {126, 73, 714, 501}},
        MarginsCase{"sides unlike", InvisibleMargins{10, 40, 0, 0}, {110, 50, 700, 530}},
        MarginsCase{
            "a frame of one pixel", InvisibleMargins{320, 319, 240, 239}, {420, 290, 421, 291}},
        MarginsCase{"no frame left across", InvisibleMargins{320, 320, 0, 0}, kOuter},
        MarginsCase{"no frame left down", InvisibleMargins{0, 0, 480, 0}, kOuter},
        MarginsCase{"largest values", InvisibleMargins{k32, k32, k32, k32}, kOuter},
        MarginsCase{"one largest value", InvisibleMargins{k32, 0, 0, 0}, kOuter},
        MarginsCase{"beyond 32 bits", InvisibleMargins{k32 + 1, 0, 0, 0}, kOuter},
        MarginsCase{"negative", InvisibleMargins{-5, 0, 0, 0}, kOuter}));

TEST(FrameWithin, KeepsWithinOuterRectanglesAtTheFarEdges) {
  constexpr std::int32_t kFar = (1 << 30) - 1;
  const PixelRect far{-kFar, -kFar, kFar, kFar};
  EXPECT_EQ(FrameWithin(far, InvisibleMargins{k32, 0, k32, 0}), far);
  EXPECT_EQ(FrameWithin(far, InvisibleMargins{1, 2, 3, 4}),
            (PixelRect{-kFar + 1, -kFar + 3, kFar - 2, kFar - 4}));
}

struct BoundsCase {
  const char* what;
  PixelRect window_rect;
  std::optional<PixelRect> bounds;
  PixelRect frame;
};

class FrameOrWindowRect : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(FrameOrWindowRect, TakesTheVisibleFrameWhereTheSystemTellsOne) {
  const BoundsCase& c = GetParam();
  EXPECT_EQ(FrameOrRect(c.window_rect, c.bounds), c.frame) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, FrameOrWindowRect,
    ::testing::Values(BoundsCase{"the call failing", kOuter, std::nullopt, kOuter},
                      BoundsCase{"the same", kOuter, kOuter, kOuter},
                      // 7 px of invisible border left, right and below at 100 %
                      BoundsCase{"invisible borders", {93, 50, 747, 537}, kOuter, kOuter},
                      BoundsCase{"maximized past the monitor",
                                 {-8, -8, 1928, 1048},
                                 PixelRect{0, 0, 1920, 1040},
                                 {0, 0, 1920, 1040}},
                      BoundsCase{"an empty answer", kOuter, PixelRect{}, kOuter},
                      BoundsCase{"an inverted answer", kOuter, PixelRect{740, 530, 100, 50},
                                 kOuter}));

TEST(FrameOrRect, ParksTheWatchOnAMaximizedWindowsVisibleTop) {
  const PixelRect frame = FrameOrRect({-8, -8, 1928, 1048}, PixelRect{0, 0, 1920, 1040});
  const TwipPosition p = FollowPosition(frame, 15, 15, 375);
  EXPECT_EQ(p.top, -4 * 15);
  EXPECT_NEAR((p.left + 375 / 2.0) / 15, 960, 1.0 / 15);
}

}  // namespace
}  // namespace tavrik
