// The steps from the composed picture to the pixels a back-end hands its window system: the
// picture in whole blocks at the zoom, the box a tick changed, and the outline as alpha. Each
// back-end keeps the buffers, so that a tick reuses them and allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tavrik {

inline constexpr std::uint32_t kOpaque = 0xFF000000;

// Each pixel of the picture as a factor x factor block (a factor below 1 counts as 1), into
// `blocks`, whose memory is reused.
void ZoomInto(PixelImage& blocks, const PixelImage& picture, int factor);

// The smallest box holding every pixel in which two pictures of one size differ; an empty box
// when they are the same. Pictures of different sizes differ everywhere in the second.
PixelRect ChangedBox(const PixelImage& before, const PixelImage& after);

// The picture's pixels with their alpha, into `argb` (reused): opaque inside the outline's
// rectangles, clear (0) outside them. Without an outline (null) every pixel is opaque.
void MaskToOutline(std::vector<std::uint32_t>& argb, const PixelImage& picture,
                   const std::vector<PixelRect>* outline);

}  // namespace tavrik
