/*
 * Checks the program icon twice: as the pixel and transparency arrays of ProgramIcon, and as the
 * icon file bytes of ProgramIconIcoFile. The array tests count colours and probe single pixels;
 * the file tests check the header fields and then decode the bytes with a small reader written
 * here. The decoded image must equal the arrays, which ties both forms together, so a change to
 * the drawing has to show up in both.
 */
#include "assets/program_icon.h"

#include <gtest/gtest.h>

#include <map>

#include "file_fields.h"

namespace tavrik {
namespace {

using testing::FieldCase;
using testing::LittleEndianAt;

TEST(ProgramIconTest, HasTheColourAndTransparencyCountsOfItsGrid) {
  const IconImage icon = ProgramIcon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.pixels.size(), 1024u);
  ASSERT_EQ(icon.transparent.size(), 1024u);
  int transparent = 0;
  std::map<std::uint32_t, int> colours;
  // Colours are counted for opaque pixels only, so the black stored under transparent ones does
  // not swell the black count. The five counts add up to 449, and with 575 transparent pixels that
  // makes all 1024.
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    if (icon.transparent[i]) {
      ++transparent;
    } else {
      ++colours[icon.pixels[i]];
    }
  }
  EXPECT_EQ(transparent, 575);
  const std::map<std::uint32_t, int> expected{
      {0x000000, 115}, {0x808080, 62}, {0xC0C0C0, 42}, {0xFF0000, 8}, {0xFFFFFF, 222}};
  // Comparing whole maps also fails on a colour that is not in the list, since each colour met
  // gets its own entry.
  EXPECT_EQ(colours, expected);
}

TEST(ProgramIconTest, LandmarksHaveTheirColours) {
  const IconImage icon = ProgramIcon();
  // Pixels lie row by row from the top, so (6, 15) is element 15 * 32 + 6 = 486.
  auto at = [&](int x, int y) { return icon.pixels[static_cast<std::size_t>(y) * 32 + x]; };
  auto clear = [&](int x, int y) { return icon.transparent[static_cast<std::size_t>(y) * 32 + x]; };
  EXPECT_TRUE(clear(0, 0));
  EXPECT_TRUE(clear(31, 31));
  EXPECT_FALSE(clear(11, 0));
  EXPECT_EQ(at(11, 0), 0x000000u);   // strap outline
  EXPECT_EQ(at(15, 15), 0xFF0000u);  // second hand at the centre
  EXPECT_EQ(at(12, 3), 0xC0C0C0u);   // strap stripe
  EXPECT_EQ(at(6, 15), 0x808080u);   // 9 o'clock mark
  EXPECT_EQ(at(8, 9), 0xFFFFFFu);    // face
}

// The image follows the 6-byte file header and one 16-byte entry, hence offset 22. Its 744 bytes
// are 40 of info header, 64 of palette, 512 of colour rows and 128 of mask. The bitmap height is
// 64, twice the icon's, because it counts colour and mask rows together.
constexpr FieldCase kIcoFields[] = {
    {0, 2, 0, "reserved"},       {2, 2, 1, "type icon"},
    {4, 2, 1, "image count"},    {6, 1, 32, "width"},
    {7, 1, 32, "height"},        {8, 1, 16, "colour count"},
    {9, 1, 0, "entry reserved"}, {10, 2, 1, "planes"},
    {12, 2, 4, "bit count"},     {14, 4, 744, "bytes in image"},
    {18, 4, 22, "image offset"}, {22, 4, 40, "info size"},
    {26, 4, 32, "bitmap width"}, {30, 4, 64, "bitmap height"},
    {34, 2, 1, "bitmap planes"}, {36, 2, 4, "bitmap bit count"},
    {38, 4, 0, "compression"},
};

TEST(ProgramIconFileTest, HeadersDescribeOneSixteenColourImage) {
  const auto bytes = ProgramIconIcoFile();
  ASSERT_EQ(bytes.size(), 766u);
  for (const FieldCase& field : kIcoFields) {
    EXPECT_EQ(LittleEndianAt(bytes, field.offset, field.size), field.value) << field.name;
  }
}

// Reads the file back as an icon loader would: palette, 4-bit colour rows and AND mask rows,
// both bottom-up with the leftmost pixel in the high bits.
IconImage DecodeIco(const std::vector<std::uint8_t>& bytes) {
  // The parts start at 62, 126 and 638; the 128 mask bytes after that end at 766, the file size.
  constexpr std::size_t kPalette = 22 + 40, kColour = kPalette + 64, kMask = kColour + 512;
  IconImage icon{32, 32, std::vector<std::uint32_t>(1024), std::vector<bool>(1024)};
  for (int y = 0; y < 32; ++y) {
    const std::size_t file_row = static_cast<std::size_t>(31 - y);
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t pair = bytes[kColour + file_row * 16 + x / 2];
      const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
      // A palette entry is four bytes in the order blue, green, red, reserved, so red is read from
      // entry + 2.
      const std::size_t entry = kPalette + 4 * static_cast<std::size_t>(index);
      const std::size_t i = static_cast<std::size_t>(y) * 32 + x;
      icon.pixels[i] = std::uint32_t{bytes[entry + 2]} << 16 |
                       std::uint32_t{bytes[entry + 1]} << 8 | bytes[entry];
      // A mask row is 4 bytes, one bit a pixel: x = 10 is in byte 1, shifted right by 5.
      icon.transparent[i] = (bytes[kMask + file_row * 4 + x / 8] >> (7 - x % 8) & 1) != 0;
    }
  }
  return icon;
}

TEST(ProgramIconFileTest, DecodesBackToTheIcon) {
  const IconImage expected = ProgramIcon();
  const IconImage decoded = DecodeIco(ProgramIconIcoFile());
  EXPECT_EQ(decoded.pixels, expected.pixels);
  EXPECT_EQ(decoded.transparent, expected.transparent);
}

// Icon drawing keeps the screen where the mask bit is set and then XORs the colour in, so anything
// but black there would tint or invert the background.
TEST(ProgramIconFileTest, TransparentPixelsAreBlackUnderTheMask) {
  const IconImage icon = ProgramIcon();
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    if (icon.transparent[i]) EXPECT_EQ(icon.pixels[i], 0u) << "pixel " << i;
  }
}

}  // namespace
}  // namespace tavrik
