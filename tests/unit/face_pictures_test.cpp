#include "assets/face_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "golden_picture.h"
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

struct GridCase {
  int picture;
  const char* grid;
  std::uint32_t face;  // the grid's F; unused by layout B
};

class FacePictureGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(FacePictureGridTest, EveryPixelIsTheColourOfItsCellInTheDesignedGrid) {
  const GridCase c = GetParam();
  golden::GoldenPicture grid = golden::LoadGolden(std::string(c.grid));
  grid.palette['F'] = c.face;
  const PixelImage& image = FacePicture(c.picture);
  ASSERT_EQ(image.width, grid.width());
  ASSERT_EQ(image.height, grid.height());
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      ASSERT_TRUE(grid.At(x, y)) << c.grid << " has no colour for '" << grid.rows[y][x] << "'";
      EXPECT_EQ(image.At(x, y), *grid.At(x, y)) << "picture " << c.picture << " at (" << x << ", "
                                                << y << "), cell '" << grid.rows[y][x] << "'";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, FacePictureGridTest,
                         ::testing::Values(GridCase{0, "face-layout-b.txt", 0},
                                           GridCase{1, "face-layout-a.txt", 0xD9FFFF},
                                           GridCase{2, "face-layout-a.txt", 0xFFE1FF},
                                           GridCase{3, "face-layout-a.txt", 0xFFFFFF}));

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
