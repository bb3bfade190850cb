/*
 * Draws the icon from one text grid and delivers it in two forms: unpacked pixels with a
 * transparency list, and the bytes of an .ico file. Both read the grid through IndexAt and
 * IsTransparent, so they cannot disagree about a pixel. The file is put together by the Put
 * functions, each appending its own part to a shared buffer. Their order matters, because the
 * directory is written first and already states the size and offset of what follows.
 */
#include "assets/program_icon.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "assets/little_endian.h"

namespace tavrik {
namespace {

// '.' is transparent.
constexpr std::array<std::string_view, kIconSize> kIconGrid = {
    // 01234567890123456789012345678901
    "...........KKKKKKKKK............",  // 00
    "...........KGGGGGGGK............",  // 01
    "...........KGGGGGGGK............",  // 02
    "...........KLLLLLLLK............",  // 03
    "...........KGGGGGGGK............",  // 04
    "..........KLLKKKKKLLK...........",  // 05
    ".........KLKKWLGLWKKLK..........",  // 06
    ".........KKWWWGGGWWWKK..........",  // 07
    "........KWWWWWLGLWWWWWK.........",  // 08
    ".......KWWWWWWWWWWWKWWWK........",  // 09
    ".......KWWWWWWWWWWKWWWWK........",  // 10
    "......KWWWWWWWWWWWKWWWWWK.......",  // 11
    "......KWWWKWWWWWWKWWWWWWK.......",  // 12
    ".....KWWWWWKKWWWKWWWWWWWWK......",  // 13
    "....KKLGLWWWWKKWKWWWWWLGLKK.....",  // 14
    "....KKGGGWWWWWWRWWWWWWGGGKK.....",  // 15
    "....KKLGLWWWWWWRWWWWWWLGLKK.....",  // 16
    ".....KWWWWWWWWWWRWWWWWWWWK......",  // 17
    "......KWWWWWWWWWRWWWWWWWK.......",  // 18
    "......KWWWWWWWWWWRWWWWWWK.......",  // 19
    ".......KWWWWWWWWWRWWWWWK........",  // 20
    ".......KWWWWWWWWWWRWWWWK........",  // 21
    "........KWWWWWLGLWRWWWK.........",  // 22
    ".........KKWWWGGGWWWKK..........",  // 23
    ".........KLKKWLGLWKKLK..........",  // 24
    "..........KLLKKKKKLLK...........",  // 25
    "...........KGGGGGGGK............",  // 26
    "...........KLLLLLLLK............",  // 27
    "...........KGGGGGGGK............",  // 28
    "...........KGGGGGGGK............",  // 29
    "...........KKKKKKKKK............",  // 30
    "................................",  // 31
};

// A row missing from the grid would be an empty string_view and fail here too.
constexpr bool RowsHaveWidth(std::size_t width) {
  for (std::string_view row : kIconGrid) {
    if (row.size() != width) return false;
  }
  return true;
}
constexpr bool UsesOnly(std::string_view letters) {
  for (std::string_view row : kIconGrid) {
    if (row.find_first_not_of(letters) != std::string_view::npos) return false;
  }
  return true;
}
static_assert(RowsHaveWidth(kIconSize));
// These are the six letters that PaletteIndexOf has cases for; a new letter must be added in both
// places.
static_assert(UsesOnly(".KGLRW"));

// The standard 16-colour palette, so that any icon viewer shows the colours it expects.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
static_assert(kPalette.size() == 16);

// Transparent pixels use black: under the AND mask they leave the screen as it is.
std::uint8_t PaletteIndexOf(char letter) {
  // Each result is a position in kPalette: 7 is 0xC0C0C0, 8 is 0x808080, 9 is 0xFF0000 and 15 is
  // 0xFFFFFF. Reordering the palette means changing these numbers.
  switch (letter) {
    case '.':
    case 'K':
      // Transparent and black pixels share index 0, so only the mask can tell them apart.
      return 0;
    case 'L':
      return 7;
    case 'G':
      return 8;
    case 'R':
      return 9;
    case 'W':
      return 15;
  }
  return 0;  // unreachable: the grid's letters are checked when it is compiled
}

// The grid is indexed by row first, then by column; x and y must both be in 0..31.
bool IsTransparent(int x, int y) {
  return kIconGrid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.';
}

std::uint8_t IndexAt(int x, int y) {
  return PaletteIndexOf(kIconGrid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
}

constexpr std::uint32_t kDirectorySize = 6 + 16;  // ICONDIR plus one ICONDIRENTRY
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourRowBytes = kIconSize / 2;  // two pixels a byte
constexpr std::uint32_t kMaskRowBytes = kIconSize / 8;    // 32 bits: already a multiple of 4
// (16 + 4) * 32 = 640 bytes, the colour rows and the mask rows together.
constexpr std::uint32_t kBitsSize = (kColourRowBytes + kMaskRowBytes) * kIconSize;
// 40 + 4 * 16 + 640 = 744 bytes; with the 22 bytes of the directory the file has 766.
constexpr std::uint32_t kImageSize = kInfoHeaderSize + 4 * kPalette.size() + kBitsSize;
static_assert(kDirectorySize + kImageSize == 766);

void PutDirectory(std::vector<std::uint8_t>& out) {
  PutLittleEndian16(out, 0);  // reserved
  PutLittleEndian16(out, 1);  // type: icon
  PutLittleEndian16(out, 1);  // one image
  out.push_back(kIconSize);
  out.push_back(kIconSize);
  out.push_back(static_cast<std::uint8_t>(kPalette.size()));
  out.push_back(0);           // reserved
  PutLittleEndian16(out, 1);  // planes
  PutLittleEndian16(out, 4);  // bits per pixel
  PutLittleEndian32(out, kImageSize);
  // The image starts right after the directory, at byte 22.
  PutLittleEndian32(out, kDirectorySize);
}

void PutInfoHeader(std::vector<std::uint8_t>& out) {
  PutLittleEndian32(out, kInfoHeaderSize);
  PutLittleEndian32(out, kIconSize);
  // Stored as 64 although the picture is 32 high, as the .ico format expects.
  PutLittleEndian32(out, 2 * kIconSize);  // colour bitmap and mask stacked
  PutLittleEndian16(out, 1);
  PutLittleEndian16(out, 4);
  PutLittleEndian32(out, 0);  // BI_RGB
  PutLittleEndian32(out, kBitsSize);
  PutLittleEndian32(out, 0);
  PutLittleEndian32(out, 0);
  PutLittleEndian32(out, 0);  // all 16 palette entries are used
  PutLittleEndian32(out, 0);
}

// Four bytes an entry in the order blue, green, red, zero: 0x800000 is written as 00 00 80 00.
void PutPalette(std::vector<std::uint8_t>& out) {
  for (std::uint32_t rgb : kPalette) {
    out.push_back(static_cast<std::uint8_t>(rgb));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(0);
  }
}

// Both bitmaps run bottom-up, the leftmost pixel in the high bits.
void PutColourBits(std::vector<std::uint8_t>& out) {
  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSize; x += 2) {
      // The left pixel takes the high four bits. In row 15, columns 14 and 15 are W and R, indices
      // 15 and 9, which give 0xF9.
      out.push_back(static_cast<std::uint8_t>(IndexAt(x, y) << 4 | IndexAt(x + 1, y)));
    }
  }
}

// One bit a pixel, set where the grid has a dot. Row 00 has dots in columns 0..10 and 20..31,
// which gives FF E0 0F FF.
void PutMaskBits(std::vector<std::uint8_t>& out) {
  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSize; x += 8) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (IsTransparent(x + bit, y)) bits |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      out.push_back(bits);
    }
  }
}

}  // namespace

// Unlike the file's bitmaps, these rows run from the top down. The two lists are filled in step,
// so the same position, y * 32 + x, serves both.
IconImage ProgramIcon() {
  IconImage icon{kIconSize, kIconSize, {}, {}};
  icon.pixels.reserve(kIconSize * kIconSize);
  icon.transparent.reserve(kIconSize * kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      icon.pixels.push_back(kPalette[IndexAt(x, y)]);
      icon.transparent.push_back(IsTransparent(x, y));
    }
  }
  return icon;
}

// The sequence is fixed: header, palette, colour rows and mask must follow the directory in this
// order, because a reader finds each by the size of those before it.
std::vector<std::uint8_t> ProgramIconIcoFile() {
  std::vector<std::uint8_t> out;
  out.reserve(kDirectorySize + kImageSize);
  PutDirectory(out);
  PutInfoHeader(out);
  PutPalette(out);
  PutColourBits(out);
  PutMaskBits(out);
  return out;
}

}  // namespace tavrik
