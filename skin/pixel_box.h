// Boxes of pixels as the picture's steps and the back-ends reckon with them: a box is empty
// when it holds no pixel, and an empty box adds nothing to another.
#pragma once

#include "platform/platform.h"

namespace tavrik {

constexpr bool Empty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The smallest box holding both.
PixelRect Union(const PixelRect& a, const PixelRect& b);

// The part of the box within 0, 0 .. width, height.
PixelRect Clipped(const PixelRect& r, int width, int height);

}  // namespace tavrik
