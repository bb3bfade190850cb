#include "platform/posix/translucent.h"

#include <algorithm>

namespace tavrik {
namespace {

// value * alpha / 255, rounded to the nearest.
std::uint32_t Scaled(std::uint32_t value, std::uint32_t alpha) {
  return (value * alpha + 127) / 255;
}

}  // namespace

std::uint8_t AlphaAt(int percent) {
  return static_cast<std::uint8_t>((std::clamp(percent, 0, 100) * 255 + 50) / 100);
}

void Fade(std::vector<std::uint32_t>& argb, int percent) {
  if (percent >= 100) return;
  const std::uint32_t alpha = AlphaAt(percent);
  for (std::uint32_t& pixel : argb) {
    std::uint32_t faded = Scaled(pixel >> 24, alpha) << 24;
    for (int shift : {16, 8, 0}) faded |= Scaled(pixel >> shift & 0xFF, alpha) << shift;
    pixel = faded;
  }
}

}  // namespace tavrik
