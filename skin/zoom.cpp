#include "skin/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tavrik {
namespace {

// Repeats each value zoom times across and each row zoom times down.
template <class Value, class Allocator>
std::vector<Value, Allocator> ZoomedRows(const std::vector<Value, Allocator>& values, int width,
                                         int height, int zoom) {
  std::vector<Value, Allocator> out;
  out.reserve(values.size() * static_cast<std::size_t>(zoom) * zoom);
  for (int y = 0; y < height; ++y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < width; ++x) {
      out.insert(out.end(), zoom, values[static_cast<std::size_t>(y) * width + x]);
    }
    const std::size_t row_end = out.size();
    for (int copy = 1; copy < zoom; ++copy) {
      for (std::size_t i = row_start; i < row_end; ++i) out.push_back(out[i]);
    }
  }
  return out;
}

}  // namespace

int ZoomForDensity(double dots_per_inch) {
  if (!(dots_per_inch > 0)) return 1;  // NaN or nonsense: the density the watch was drawn for
  const double n = std::floor(dots_per_inch / kBaseDpi + 0.5);
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxZoom)));
}

std::optional<int> ZoomSetting(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxZoom) return std::nullopt;
  return text[0] - '0';
}

int WatchZoom(std::optional<int> setting, double dots_per_inch) {
  return setting ? *setting : ZoomForDensity(dots_per_inch);
}

PixelImage Zoomed(const PixelImage& picture, int zoom) {
  if (zoom <= 1) return picture;
  return {picture.width * zoom, picture.height * zoom,
          ZoomedRows(picture.pixels, picture.width, picture.height, zoom)};
}

IconImage Zoomed(const IconImage& icon, int zoom) {
  if (zoom <= 1) return icon;
  return {icon.width * zoom, icon.height * zoom,
          ZoomedRows(icon.pixels, icon.width, icon.height, zoom),
          ZoomedRows(icon.transparent, icon.width, icon.height, zoom)};
}

PixelRect Zoomed(const PixelRect& rect, int zoom) {
  return {rect.left * zoom, rect.top * zoom, rect.right * zoom, rect.bottom * zoom};
}

}  // namespace tavrik
