#include "clock/visible_frame.h"

#include "skin/pixel_box.h"

namespace tavrik {
namespace {

constexpr std::int64_t kLargestMargin = 0xFFFFFFFF;

bool InRange(std::int64_t margin) { return margin >= 0 && margin <= kLargestMargin; }

}  // namespace

PixelRect FrameWithin(const PixelRect& outer, const std::optional<InvisibleMargins>& margins) {
  if (!margins) return outer;
  const InvisibleMargins& m = *margins;
  if (!InRange(m.left) || !InRange(m.right) || !InRange(m.top) || !InRange(m.bottom)) {
    return outer;
  }
  // Sums of two 32-bit margins and a 32-bit edge fit 64 bits with room to spare.
  const std::int64_t width = std::int64_t{outer.right} - outer.left;
  const std::int64_t height = std::int64_t{outer.bottom} - outer.top;
  if (m.left + m.right >= width || m.top + m.bottom >= height) return outer;
  return PixelRect{static_cast<std::int32_t>(outer.left + m.left),
                   static_cast<std::int32_t>(outer.top + m.top),
                   static_cast<std::int32_t>(outer.right - m.right),
                   static_cast<std::int32_t>(outer.bottom - m.bottom)};
}

PixelRect FrameOrRect(const PixelRect& window_rect, const std::optional<PixelRect>& visible_frame) {
  if (!visible_frame || Empty(*visible_frame)) return window_rect;
  return *visible_frame;
}

}  // namespace tavrik
