// The frame a person sees of a window, which is what the follow step parks on: a window's
// outer rectangle can hold margins that show nothing, a shadow or an invisible resize border.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace tavrik {

// Margins a program says it draws outside its visible frame, as 32-bit values of any size.
struct InvisibleMargins {
  std::int64_t left = 0, right = 0, top = 0, bottom = 0;
};

// The outer rectangle less the margins. Margins are any other program's word: they are taken
// only when each lies between 0 and 2^32 - 1 and they leave a frame of at least a pixel, so
// the frame always lies within the outer rectangle.
PixelRect FrameWithin(const PixelRect& outer, const std::optional<InvisibleMargins>& margins);

// The system's visible frame where it can tell one, else the window's rectangle as it is.
PixelRect FrameOrRect(const PixelRect& window_rect, const std::optional<PixelRect>& visible_frame);

}  // namespace tavrik
