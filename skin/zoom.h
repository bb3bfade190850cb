// The watch's integer zoom: each pixel of its 25 x 33 picture shown as an n x n block, so the
// pixel art stays sharp on dense screens.
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace tavrik {

inline constexpr double kBaseDpi = 96;  // the density the watch was drawn for
inline constexpr int kMaxZoom = 8;

// The nearest whole multiple of 96 dpi, halves up, and never below 1: 100 % and 125 % give 1,
// 150 % and 200 % give 2, 250 % and 300 % give 3.
int ZoomForDensity(double dots_per_inch);

// A hand-edited [WATCH] ZOOM: exactly the digits of a whole number 1..8; anything else
// (missing, 0, 9, a sign, a fraction, text) asks for no particular zoom.
std::optional<int> ZoomSetting(std::string_view text);

// The setting when it names a zoom, else the density's.
int WatchZoom(std::optional<int> setting, double dots_per_inch);

// Each pixel as a zoom x zoom block.
IconImage Zoomed(const IconImage& icon, int zoom);
// Each rectangle scaled by zoom about the origin.
PixelRect Zoomed(const PixelRect& rect, int zoom);

}  // namespace tavrik
