#include "assets/bmp_file.h"

#include <gtest/gtest.h>

#include "assets/face_pictures.h"
#include "file_fields.h"

namespace tavrik {
namespace {

using testing::FieldCase;
using testing::LittleEndianAt;

constexpr FieldCase kFaceFileFields[] = {
    {0, 2, 0x4D42, "BM"},        {2, 4, 2562, "file size"},
    {6, 2, 0, "reserved 1"},     {8, 2, 0, "reserved 2"},
    {10, 4, 54, "pixel offset"}, {14, 4, 40, "info size"},
    {18, 4, 25, "width"},        {22, 4, 33, "height"},
    {26, 2, 1, "planes"},        {28, 2, 24, "bit count"},
    {30, 4, 0, "compression"},   {34, 4, 2508, "image size"},
    {38, 4, 3780, "x ppm"},      {42, 4, 3780, "y ppm"},
    {46, 4, 0, "colours used"},  {50, 4, 0, "important colours"},
};

TEST(BmpFileTest, FacePictureFileHasTheExpectedHeaders) {
  for (int index = 0; index < kFacePictureCount; ++index) {
    const auto bytes = BmpFileBytes(FacePicture(index));
    ASSERT_EQ(bytes.size(), 2562u);
    for (const FieldCase& field : kFaceFileFields) {
      EXPECT_EQ(LittleEndianAt(bytes, field.offset, field.size), field.value)
          << field.name << " of picture " << index;
    }
  }
}

// Every pixel distinct, so a row or channel out of place shows.
PixelImage Gradient(int width, int height) {
  PixelImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(std::uint32_t(x + 1) << 16 | std::uint32_t(y + 1) << 8 | 0x80);
    }
  }
  return image;
}

TEST(BmpFileTest, RowsRunBottomUpAsBlueGreenRedWithZeroPadding) {
  const PixelImage image = Gradient(25, 33);
  const auto bytes = BmpFileBytes(image);
  ASSERT_EQ(bytes.size(), 2562u);
  for (int row = 0; row < 33; ++row) {
    const std::size_t start = 54 + 76 * static_cast<std::size_t>(row);
    for (int x = 0; x < 25; ++x) {
      const std::uint32_t rgb = image.At(x, 32 - row);
      const std::size_t at = start + 3 * static_cast<std::size_t>(x);
      EXPECT_EQ(bytes[at], rgb & 0xFF);
      EXPECT_EQ(bytes[at + 1], (rgb >> 8) & 0xFF);
      EXPECT_EQ(bytes[at + 2], rgb >> 16);
    }
    EXPECT_EQ(bytes[start + 75], 0) << "padding of file row " << row;
  }
}

TEST(BmpFileTest, TinyPictureGivesExactBytes) {
  const PixelImage image{2, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC}};
  const auto bytes = BmpFileBytes(image);
  ASSERT_EQ(bytes.size(), 54u + 2 * 8);
  EXPECT_EQ(LittleEndianAt(bytes, 2, 4), 70u);
  EXPECT_EQ(LittleEndianAt(bytes, 34, 4), 16u);
  const std::vector<std::uint8_t> pixels(bytes.begin() + 54, bytes.end());
  const std::vector<std::uint8_t> expected{0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,
                                           0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};
  EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace tavrik
