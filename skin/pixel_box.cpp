/*
 * Joins boxes and cuts them to a picture's size.
 */
#include "skin/pixel_box.h"

#include <algorithm>

namespace tavrik {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// A box wholly outside comes back inverted (left 30, right 25 at width 25), which Empty reports as
// empty.
PixelRect Clipped(const PixelRect& r, int width, int height) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
          std::min(r.bottom, height)};
}

}  // namespace tavrik
