#include "skin/watch_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>
#include <set>
#include <utility>

#include "assets/face_pictures.h"
#include "skin/themes.h"

namespace tavrik {
namespace {

constexpr double kTwips = 15;  // per pixel, at 96 dots per inch
constexpr float kPivotX = 12 * 15, kPivotY = 16 * 15;

using PixelSet = std::set<std::pair<int, int>>;

// The pixels where the picture differs from the face it was composed on.
PixelSet ChangedPixels(const PixelImage& picture, const PixelImage& face) {
  PixelSet changed;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != face.At(x, y)) changed.insert({x, y});
    }
  }
  return changed;
}

PixelImage Compose(const PixelImage* face, std::initializer_list<const LineShape*> hands,
                   double tpp = kTwips) {
  return ComposeWatchPicture(face, std::span(hands.begin(), hands.size()), tpp, tpp);
}

TEST(WatchPictureTest, WithoutFaceOrHandsIsPlainGrey) {
  const PixelImage picture = Compose(nullptr, {});
  ASSERT_EQ(picture.width, 25);
  ASSERT_EQ(picture.height, 33);
  ASSERT_EQ(picture.pixels.size(), 825u);
  for (std::uint32_t p : picture.pixels) ASSERT_EQ(p, kNoFaceColour);
}

TEST(WatchPictureTest, FaceIsCopiedUnscaled) {
  EXPECT_EQ(Compose(&FacePicture(2), {}), FacePicture(2));
}

TEST(WatchPictureTest, SmallFaceCoversOnlyTheTopLeft) {
  const PixelImage face{2, 1, {0x010101, 0x020202}};
  const PixelImage picture = Compose(&face, {});
  EXPECT_EQ(picture.At(0, 0), 0x010101u);
  EXPECT_EQ(picture.At(1, 0), 0x020202u);
  EXPECT_EQ(picture.At(2, 0), kNoFaceColour);
  EXPECT_EQ(picture.At(0, 1), kNoFaceColour);
}

TEST(WatchPictureTest, SecondHandAtThreeOClockCoversPivotToTip) {
  const Theme theme = kThemes[0];
  // 10:10:15 with a full-length second hand: 8 pixels right, a tenth of a twip low.
  const LineShape second{kPivotX, kPivotY, kPivotX + 120, kPivotY + 0.1f, theme.second_hand};
  const PixelImage& face = FacePicture(0);
  const PixelImage picture = Compose(&face, {&second});
  PixelSet expected;
  for (int x = 12; x <= 20; ++x) {
    EXPECT_EQ(picture.At(x, 16), 0xFF0000u) << "x " << x;
    if (face.At(x, 16) != 0xFF0000) expected.insert({x, 16});
  }
  EXPECT_EQ(ChangedPixels(picture, face), expected);
  EXPECT_EQ(picture.At(21, 16), face.At(21, 16));
}

struct LineCase {
  const char* name;
  float x1, y1, x2, y2;  // pixels
  PixelSet pixels;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class WatchLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(WatchLineTest, PaintsExactlyTheBresenhamPixels) {
  const LineCase& c = GetParam();
  const PixelImage blank = Compose(nullptr, {});
  const LineShape hand{c.x1 * 15, c.y1 * 15, c.x2 * 15, c.y2 * 15, Rgb(0, 0, 0)};
  EXPECT_EQ(ChangedPixels(Compose(nullptr, {&hand}), blank), c.pixels) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WatchLineTest,
    ::testing::Values(
        LineCase{"up", 12, 16, 12, 13, {{12, 13}, {12, 14}, {12, 15}, {12, 16}}},
        LineCase{"single point", 12, 16, 12, 16, {{12, 16}}},
        LineCase{"diagonal", 12, 16, 9, 19, {{12, 16}, {11, 17}, {10, 18}, {9, 19}}},
        LineCase{"steep",
                 12,
                 16,
                 14,
                 10,
                 {{12, 16}, {12, 15}, {13, 14}, {13, 13}, {13, 12}, {14, 11}, {14, 10}}},
        LineCase{"halves round to even", 12.5f, 20, 13.5f, 20.5f, {{12, 20}, {13, 20}, {14, 20}}},
        LineCase{"nearest pixel", 11.6f, 15.6f, 12.4f, 16.4f, {{12, 16}}},
        LineCase{"clipped left and right", -40, 5, 60, 5, [] {
                   PixelSet row;
                   for (int x = 0; x < 25; ++x) row.insert({x, 5});
                   return row;
                 }()}));

TEST(WatchPictureTest, LaterHandsArePaintedOverEarlierOnes) {
  const LineShape across{kPivotX - 60, kPivotY, kPivotX + 60, kPivotY, Rgb(255, 0, 0)};
  const LineShape down{kPivotX, kPivotY - 60, kPivotX, kPivotY + 60, Rgb(0, 0, 255)};
  EXPECT_EQ(Compose(nullptr, {&across, &down}).At(12, 16), 0x0000FFu);
  EXPECT_EQ(Compose(nullptr, {&down, &across}).At(12, 16), 0xFF0000u);
}

TEST(WatchPictureTest, FarLineIsClippedToItsVisiblePixels) {
  const LineShape diagonal{-1e9f, -1e9f, 1e9f, 1e9f, Rgb(255, 255, 255)};
  const PixelImage blank = Compose(nullptr, {});
  PixelSet expected;
  for (int i = 0; i < 25; ++i) expected.insert({i, i});
  EXPECT_EQ(ChangedPixels(Compose(nullptr, {&diagonal}), blank), expected);
}

TEST(WatchPictureTest, LinesOffThePictureOrNotFiniteChangeNothing) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const std::array<LineShape, 5> lines{{
      {2430, 2535, 3195, 1710, 0},  // where the hands rest before the first tick
      {-100, -100, -15, -15, 0},
      {0, 600, 375, 700, 0},
      {kNaN, 0, 100, 100, 0},
      {0, 0, kInf, 100, 0},
  }};
  const PixelImage blank = Compose(nullptr, {});
  for (const LineShape& line : lines) {
    EXPECT_EQ(Compose(nullptr, {&line}), blank) << line.X1 << ", " << line.Y1;
  }
  EXPECT_EQ(Compose(nullptr, {&lines[0]}, 0.0), blank);  // no twips-per-pixel factor at all
}

TEST(WatchPictureTest, TwipsPerPixelScaleTheEndPoints) {
  // At 12 twips per pixel the same twips reach further.
  const LineShape hand{144, 192, 240, 192, 0};  // 12..20 pixels on row 16
  const PixelImage blank = Compose(nullptr, {}, 12);
  PixelSet expected;
  for (int x = 12; x <= 20; ++x) expected.insert({x, 16});
  EXPECT_EQ(ChangedPixels(Compose(nullptr, {&hand}, 12), blank), expected);
}

TEST(ColourValueTest, BecomesRgbPixel) {
  EXPECT_EQ(PixelFromColourValue(Rgb(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(PixelFromColourValue(Rgb(255, 0, 0)), 0xFF0000u);
  EXPECT_EQ(PixelFromColourValue(Rgb(0, 0, 255)), 0x0000FFu);
}

}  // namespace
}  // namespace tavrik
