// Paints the watch as the window shows it: the face picture with the hands drawn over it.
#pragma once

#include <cstdint>
#include <span>

#include "skin/line_shape.h"
#include "platform/platform.h"

namespace tavrik {

inline constexpr int kWatchWidth = 25;
inline constexpr int kWatchHeight = 33;
// What shows where there is no face picture: the toolkit's default form colour.
inline constexpr std::uint32_t kNoFaceColour = 0xC0C0C0;

// A colour value (red + 256 * green + 65536 * blue) as a 0x00RRGGBB pixel.
constexpr std::uint32_t PixelFromColourValue(std::uint32_t value) {
  return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

// A 25 x 33 picture: the face unscaled from the top-left (kNoFaceColour where it has none),
// then each hand in turn as a one-pixel line. End points are twips, turned into the nearest
// pixel (halves to even); the line includes both ends and is clipped to the picture, so a
// later hand covers an earlier one where they cross.
PixelImage ComposeWatchPicture(const PixelImage* face,
                               std::span<const LineShape* const> hands_bottom_to_top, double tpp_x,
                               double tpp_y);
// The same picture painted into `image`, reusing its pixel buffer.
void ComposeWatchPicture(PixelImage& image, const PixelImage* face,
                         std::span<const LineShape* const> hands_bottom_to_top, double tpp_x,
                         double tpp_y);

}  // namespace tavrik
