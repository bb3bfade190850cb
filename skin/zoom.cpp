/*
 * Picks a whole-number zoom, where a valid setting wins over the screen's density, and enlarges
 * icons and rectangles by it without blending.
 */
#include "skin/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tavrik {
namespace {

// The value under each pixel of the enlarged picture, row by row.
template <class Values>
Values ZoomedRows(const Values& values, int width, int height, int zoom) {
  const int zoomed_width = width * zoom;
  Values out(static_cast<std::size_t>(zoomed_width) * height * zoom);
  // With width 2 and zoom 2 a row holds 4 values: i = 6 is column 2, row 1, which divide down to x
  // = 1, y = 0.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int x = static_cast<int>(i % zoomed_width) / zoom;
    const int y = static_cast<int>(i / zoomed_width) / zoom;
    out[i] = values[static_cast<std::size_t>(y) * width + x];
  }
  return out;
}

}  // namespace

int ZoomForDensity(double dots_per_inch) {
  if (!(dots_per_inch > 0)) return 1;  // NaN or nonsense: the density the watch was drawn for
  const double n = std::floor(dots_per_inch / kBaseDpi + 0.5);
  // Clamped while still a double, since a huge or infinite density would not fit an int.
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxZoom)));
}

std::optional<int> ZoomSetting(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxZoom) return std::nullopt;
  return text[0] - '0';
}

int WatchZoom(std::optional<int> setting, double dots_per_inch) {
  return setting ? *setting : ZoomForDensity(dots_per_inch);
}

IconImage Zoomed(const IconImage& icon, int zoom) {
  // This also catches 0 and negative zooms, so ZoomedRows never divides by zero.
  if (zoom <= 1) return icon;
  return {icon.width * zoom, icon.height * zoom,
          ZoomedRows(icon.pixels, icon.width, icon.height, zoom),
          ZoomedRows(icon.transparent, icon.width, icon.height, zoom)};
}

PixelRect Zoomed(const PixelRect& rect, int zoom) {
  return {rect.left * zoom, rect.top * zoom, rect.right * zoom, rect.bottom * zoom};
}

}  // namespace tavrik
