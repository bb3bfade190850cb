#include "assets/face_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "skin/rgn_table.h"

namespace tavrik {
namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kLightGrey = 0xC0C0C0;

struct CountCase {
  int picture;
  std::uint32_t face;  // the F colour; unused by picture 0
  int magenta, f, k, g, l;
};

class FacePictureCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(FacePictureCountTest, HasTheColourCountsOfItsLayout) {
  const CountCase c = GetParam();
  const PixelImage image = MakeFacePicture(c.picture);
  ASSERT_EQ(image.width, 25);
  ASSERT_EQ(image.height, 33);
  ASSERT_EQ(image.pixels.size(), 825u);
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t p : image.pixels) ++counts[p];
  std::map<std::uint32_t, int> expected{
      {kMagenta, c.magenta}, {kBlack, c.k}, {kGrey, c.g}, {kLightGrey, c.l}};
  if (c.f > 0) expected[c.face] = c.f;
  EXPECT_EQ(counts, expected);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, FacePictureCountTest,
                         ::testing::Values(CountCase{0, 0, 376, 0, 309, 106, 34},
                                           CountCase{1, 0xD9FFFF, 376, 260, 105, 50, 34},
                                           CountCase{2, 0xFFE1FF, 376, 260, 105, 50, 34},
                                           CountCase{3, 0xFFFFFF, 376, 260, 105, 50, 34}));

TEST(FacePictureTest, MagentaIsExactlyOutsideTheOutline) {
  RgnTable table{};
  InitRgnTable(table);
  const auto outline = OutlineRects(table[0]);
  for (int index = 0; index < kFacePictureCount; ++index) {
    const PixelImage& image = FacePicture(index);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        EXPECT_EQ(image.At(x, y) == kMagenta, !OutlineContains(outline, x, y))
            << "picture " << index << " at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(FacePictureTest, LayoutAPicturesDifferOnlyInTheFace) {
  const PixelImage& cyan = FacePicture(1);
  const PixelImage& pink = FacePicture(2);
  const PixelImage& white = FacePicture(3);
  for (std::size_t i = 0; i < cyan.pixels.size(); ++i) {
    const bool face = cyan.pixels[i] == 0xD9FFFF;
    EXPECT_EQ(pink.pixels[i] == 0xFFE1FF, face) << "pixel " << i;
    EXPECT_EQ(white.pixels[i] == 0xFFFFFF, face) << "pixel " << i;
    if (!face) EXPECT_EQ(cyan.pixels[i], pink.pixels[i]) << "pixel " << i;
  }
}

struct PixelCase {
  int picture, x, y;
  std::uint32_t colour;
};

class FacePixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(FacePixelTest, LandmarkHasItsColour) {
  const PixelCase c = GetParam();
  EXPECT_EQ(FacePicture(c.picture).At(c.x, c.y), c.colour)
      << "picture " << c.picture << " at (" << c.x << ", " << c.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Landmarks, FacePixelTest,
                         ::testing::Values(PixelCase{1, 12, 16, kBlack},      // centre pin
                                           PixelCase{1, 11, 16, 0xD9FFFF},    // face beside the pin
                                           PixelCase{2, 4, 16, kGrey},        // 9 o'clock mark
                                           PixelCase{3, 12, 28, kLightGrey},  // lower strap band
                                           PixelCase{0, 12, 16, kBlack},  // pin on the black face
                                           PixelCase{0, 2, 16, kGrey},    // grey rim of picture 0
                                           PixelCase{0, 12, 9, kLightGrey},  // 12 o'clock mark
                                           PixelCase{0, 6, 8, kGrey}));

TEST(FacePictureTest, HeldPicturesAreBuiltOnceAndMatchTheirGrids) {
  for (int index = 0; index < kFacePictureCount; ++index) {
    EXPECT_EQ(&FacePicture(index), &FacePicture(index));
    EXPECT_EQ(FacePicture(index), MakeFacePicture(index)) << "picture " << index;
  }
}

TEST(FacePictureTest, IndicesOutsideZeroToThreeAreRejected) {
  EXPECT_THROW(MakeFacePicture(4), std::out_of_range);
  EXPECT_THROW(MakeFacePicture(-1), std::out_of_range);
  EXPECT_THROW(FacePicture(4), std::out_of_range);
}

}  // namespace
}  // namespace tavrik
