/*
 * Enlarges a composed picture, finds what changed since another, and masks it by an outline. The
 * three functions share no state and can be called in any order. Output buffers are refitted and
 * wholly overwritten, so their old contents don't matter.
 */
#include "skin/picture_steps.h"

#include <algorithm>
#include <cstddef>

#include "skin/pixel_box.h"

namespace tavrik {

void ZoomInto(PixelImage& blocks, const PixelImage& picture, int factor) {
  factor = std::max(factor, 1);
  blocks.width = picture.width * factor;
  blocks.height = picture.height * factor;
  blocks.pixels.resize(static_cast<std::size_t>(blocks.width) * blocks.height);
  auto out = blocks.pixels.begin();
  for (int y = 0; y < picture.height; ++y) {
    const auto row_start = out;
    for (int x = 0; x < picture.width; ++x) out = std::fill_n(out, factor, picture.At(x, y));
    for (int copy = 1; copy < factor; ++copy) {
      // Repeats the finished row: at factor 3 each picture row is built once and copied twice.
      out = std::copy(row_start, row_start + blocks.width, out);
    }
  }
}

PixelRect ChangedBox(const PixelImage& before, const PixelImage& after) {
  if (before.width != after.width || before.height != after.height) {
    return {0, 0, after.width, after.height};
  }
  PixelRect box{};
  const int width = after.width;
  for (int y = 0; y < after.height; ++y) {
    const std::uint32_t* was = before.pixels.data() + static_cast<std::size_t>(y) * width;
    const std::uint32_t* now = after.pixels.data() + static_cast<std::size_t>(y) * width;
    // Most rows of a tick are the same: one comparison of the row says so.
    const auto first = std::mismatch(now, now + width, was);
    if (first.first == now + width) continue;
    // The row is known to differ, so this scan stops at the first difference at the latest and
    // needs no lower bound.
    int last = width - 1;
    while (now[last] == was[last]) --last;
    box = Union(box, {static_cast<int>(first.first - now), y, last + 1, y + 1});
  }
  return box;
}

void MaskToOutline(std::vector<std::uint32_t>& argb, const PixelImage& picture,
                   const std::vector<PixelRect>* outline) {
  const int width = picture.width, height = picture.height;
  argb.assign(picture.pixels.size(), outline != nullptr ? 0u : kOpaque);
  if (outline != nullptr) {
    for (const PixelRect& rect : *outline) {
      // Clipping keeps the writes inside argb; a rectangle wholly outside paints nothing.
      const PixelRect r = Clipped(rect, width, height);
      for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = r.left; x < r.right; ++x) argb[row + x] = kOpaque;
      }
    }
  }
  for (std::size_t i = 0; i < argb.size(); ++i) {
    // argb[i] still holds just the mask here, so a black pixel inside the outline stays opaque.
    if (argb[i] != 0) argb[i] |= picture.pixels[i];
  }
}

}  // namespace tavrik
