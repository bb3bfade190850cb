/*
 * Turns text grids, one letter a pixel, into pictures of 0x00RRGGBB pixels. A design pairs a grid
 * with the colour that its letter F stands for, so several pictures can share one grid and differ
 * only in that colour. The grids' shape and letters are checked during compilation, which lets the
 * conversion run without error handling. MakeFacePicture builds a fresh picture on each call,
 * while FacePicture builds the full set once and hands out references to it.
 */
#include "assets/face_pictures.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrik {
namespace {

using FaceGrid = std::array<std::string_view, kFaceHeight>;

// Pictures 1..3: black outline and rim, a face of the picture's own colour (F).
constexpr FaceGrid kLayoutA = {
    // 0123456789012345678901234
    ".........................",  // 00
    "........KKKKKKKKK........",  // 01
    "........KGGGGGGGK........",  // 02
    "........KGGGGGGGK........",  // 03
    "........KLLLLLLLK........",  // 04
    "........KGGGGGGGK........",  // 05
    ".......KLLKKKKKLLK.......",  // 06
    "......KLKKFFFFFKKLK......",  // 07
    "......KKFFFLGLFFFKK......",  // 08
    ".....KFFFFFFGFFFFFFK.....",  // 09
    "....KFFFFFFFFFFFFFFFK....",  // 10
    "....KFFFFFFFFFFFFFFFK....",  // 11
    "...KFFFFFFFFFFFFFFFFFK...",  // 12
    "...KFFFFFFFFFFFFFFFFFK...",  // 13
    "..KFFFFFFFFFFFFFFFFFFFK..",  // 14
    ".KKFLFFFFFFFFFFFFFFFLFKK.",  // 15
    ".KKFGGFFFFFFKFFFFFFGGFKK.",  // 16
    ".KKFLFFFFFFFFFFFFFFFLFKK.",  // 17
    "..KFFFFFFFFFFFFFFFFFFFK..",  // 18
    "...KFFFFFFFFFFFFFFFFFK...",  // 19
    "...KFFFFFFFFFFFFFFFFFK...",  // 20
    "....KFFFFFFFFFFFFFFFK....",  // 21
    "....KFFFFFFFFFFFFFFFK....",  // 22
    ".....KFFFFFFGFFFFFFK.....",  // 23
    "......KKFFFLGLFFFKK......",  // 24
    "......KLKKFFFFFKKLK......",  // 25
    ".......KLLKKKKKLLK.......",  // 26
    "........KGGGGGGGK........",  // 27
    "........KLLLLLLLK........",  // 28
    "........KGGGGGGGK........",  // 29
    "........KGGGGGGGK........",  // 30
    "........KKKKKKKKK........",  // 31
    ".........................",  // 32
};

// Picture 0: a black face, so the rim is grey and the marks and lugs swap their greys.
constexpr FaceGrid kLayoutB = {
    // 0123456789012345678901234
    ".........................",  // 00
    "........KKKKKKKKK........",  // 01
    "........KGGGGGGGK........",  // 02
    "........KGGGGGGGK........",  // 03
    "........KLLLLLLLK........",  // 04
    "........KGGGGGGGK........",  // 05
    ".......KLLGGGGGLLK.......",  // 06
    "......KLGGKKKKKGGLK......",  // 07
    "......GGKKKGLGKKKGG......",  // 08
    ".....GKKKKKKLKKKKKKG.....",  // 09
    "....GKKKKKKKKKKKKKKKG....",  // 10
    "....GKKKKKKKKKKKKKKKG....",  // 11
    "...GKKKKKKKKKKKKKKKKKG...",  // 12
    "...GKKKKKKKKKKKKKKKKKG...",  // 13
    "..GKKKKKKKKKKKKKKKKKKKG..",  // 14
    ".KGKGKKKKKKKKKKKKKKKGKGK.",  // 15
    ".KGKLLKKKKKKKKKKKKKLLKGK.",  // 16
    ".KGKGKKKKKKKKKKKKKKKGKGK.",  // 17
    "..GKKKKKKKKKKKKKKKKKKKG..",  // 18
    "...GKKKKKKKKKKKKKKKKKG...",  // 19
    "...GKKKKKKKKKKKKKKKKKG...",  // 20
    "....GKKKKKKKKKKKKKKKG....",  // 21
    "....GKKKKKKKKKKKKKKKG....",  // 22
    ".....GKKKKKKLKKKKKKG.....",  // 23
    "......GGKKKGLGKKKGG......",  // 24
    "......KLGGKKKKKGGLK......",  // 25
    ".......KLLGGGGGLLK.......",  // 26
    "........KGGGGGGGK........",  // 27
    "........KLLLLLLLK........",  // 28
    "........KGGGGGGGK........",  // 29
    "........KGGGGGGGK........",  // 30
    "........KKKKKKKKK........",  // 31
    ".........................",  // 32
};

// Also catches a forgotten row: the array would fill its place with an empty string_view, whose
// size 0 is not the width.
constexpr bool RowsHaveWidth(const FaceGrid& grid, std::size_t width) {
  for (std::string_view row : grid) {
    if (row.size() != width) return false;
  }
  return true;
}
// An empty row passes this test, so it does not replace the width check.
constexpr bool UsesOnly(const FaceGrid& grid, std::string_view letters) {
  for (std::string_view row : grid) {
    if (row.find_first_not_of(letters) != std::string_view::npos) return false;
  }
  return true;
}
static_assert(RowsHaveWidth(kLayoutA, kFaceWidth));
static_assert(RowsHaveWidth(kLayoutB, kFaceWidth));
static_assert(UsesOnly(kLayoutA, ".KGLF"));
// Leaving F out of the allowed letters is what makes the colour in picture 0's design irrelevant.
static_assert(UsesOnly(kLayoutB, ".KGL"), "picture 0 has no face colour");

// Points to a grid instead of copying it; the grids are constants with static storage, so the
// pointer stays valid for the whole run.
struct FaceDesign {
  const FaceGrid* grid;
  std::uint32_t face_colour;  // 0x00RRGGBB of the letter F
};

// Picture 0 has no F pixels; its face colour is never used.
constexpr std::array<FaceDesign, kFacePictureCount> kDesigns = {{
    {&kLayoutB, 0x000000},
    {&kLayoutA, 0xD9FFFF},  // pale cyan
    {&kLayoutA, 0xFFE1FF},  // pale pink
    {&kLayoutA, 0xFFFFFF},  // white
}};
static_assert(kDesigns.size() == kFacePictureCount);

// A letter added to a grid needs a case here and a place in the UsesOnly check for that grid.
std::uint32_t PixelOf(char letter, std::uint32_t face_colour) {
  switch (letter) {
    case '.':
      return 0xFF00FF;  // magenta: outside the outline, never shown
    case 'K':
      return 0x000000;
    case 'G':
      return 0x808080;
    case 'L':
      return 0xC0C0C0;
    case 'F':
      return face_colour;
  }
  return 0xFF00FF;  // unreachable: the grids' letters are checked when they are compiled
}

}  // namespace

// A negative index becomes a huge unsigned number in the cast, so at() rejects it just like one
// that is too large.
PixelImage MakeFacePicture(int index) {
  const FaceDesign& design = kDesigns.at(static_cast<std::size_t>(index));
  PixelImage image{kFaceWidth, kFaceHeight, {}};
  // Room for 25 * 33 = 825 pixels, so the loop below never reallocates.
  image.pixels.reserve(static_cast<std::size_t>(kFaceWidth) * kFaceHeight);
  // Appends from the top row down and from left to right, so pixel (x, y) lands at y * 25 + x. In
  // picture 1 the G at column 12 of row 09 becomes element 237, with the value 0x808080.
  for (std::string_view row : *design.grid) {
    for (char letter : row) image.pixels.push_back(PixelOf(letter, design.face_colour));
  }
  return image;
}

const PixelImage& FacePicture(int index) {
  // The list must keep pace with kFacePictureCount: an element without an initialiser would be a
  // picture with no pixels. A further picture therefore needs the count, a design and a call here.
  static const std::array<PixelImage, kFacePictureCount> pictures = {
      MakeFacePicture(0), MakeFacePicture(1), MakeFacePicture(2), MakeFacePicture(3)};
  return pictures.at(static_cast<std::size_t>(index));
}

}  // namespace tavrik
