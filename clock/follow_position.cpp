/*
 * Works in twips: half the difference between the window's and the watch's widths is added to the
 * window's left edge, and is negative when the watch is the wider one.
 */
#include "clock/follow_position.h"

#include "clock/rounding.h"

namespace tavrik {

TwipPosition FollowPosition(const PixelRect& window, double twips_per_pixel_x,
                            double twips_per_pixel_y, float watch_width_twips) {
  const double d =
      static_cast<double>(window.right - window.left) * twips_per_pixel_x - watch_width_twips;
  const double left = window.left * twips_per_pixel_x + static_cast<double>(RoundThenHalve(d));
  const double top = window.top * twips_per_pixel_y - 4 * twips_per_pixel_y;
  return {static_cast<float>(left), static_cast<float>(top)};
}

}  // namespace tavrik
