// Where the follow step parks the watch: centred over a window, 4 pixels above its top edge.
#pragma once

#include "platform/platform.h"

namespace tavrik {

struct TwipPosition {
  float left = 0;
  float top = 0;
};

TwipPosition FollowPosition(const PixelRect& window, double twips_per_pixel_x,
                            double twips_per_pixel_y, float watch_width_twips);

}  // namespace tavrik
