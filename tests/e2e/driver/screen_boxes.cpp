#include "driver/screen_boxes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "driver/wait.h"

namespace e2e {

std::optional<Rect> ChangedBox(const Screenshot& before, const Screenshot& after, const Rect& area,
                               const Rect& ignored) {
  PixelBounds bounds;
  for (int y = area.y; y < std::min(area.y + area.height, after.height); ++y) {
    for (int x = area.x; x < std::min(area.x + area.width, after.width); ++x) {
      const bool in_ignored = x >= ignored.x && x < ignored.x + ignored.width && y >= ignored.y &&
                              y < ignored.y + ignored.height;
      if (!in_ignored && before.At(x, y) != after.At(x, y)) bounds.Add(x, y);
    }
  }
  return bounds.Box();
}

bool Highlighted(std::uint32_t pixel) {
  const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
  return b > 200 && r < 100 && g > 100 && g < 170;
}

std::optional<std::pair<int, int>> HighlightedRows(const Screenshot& shot, const Rect& menu) {
  const int x = menu.x + menu.width / 2;
  int first = -1, last = -1;
  for (int y = menu.y; y < menu.y + menu.height; ++y) {
    if (!Highlighted(shot.At(x, y)) && !Highlighted(shot.At(menu.x + 8, y))) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return std::nullopt;
  return std::make_pair(first, last);
}

Rect FramedBox(const Screenshot& shot, Rect box, std::uint32_t desktop, std::uint32_t content) {
  const auto frame = [&](int x, int y) {
    const std::uint32_t pixel = shot.At(x, y);
    if (pixel == content) return false;
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>(pixel >> shift & 0xFF) -
                   static_cast<int>(desktop >> shift & 0xFF)) > 2) {
        return true;
      }
    }
    return false;
  };
  const auto row = [&](int y) {
    if (y < 0 || y >= shot.height) return false;
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (frame(x, y)) return true;
    }
    return false;
  };
  const auto column = [&](int x) {
    if (x < 0 || x >= shot.width) return false;
    for (int y = box.y; y < box.y + box.height; ++y) {
      if (frame(x, y)) return true;
    }
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (row(box.y - 1)) grew = true, --box.y, ++box.height;
    if (row(box.y + box.height)) grew = true, ++box.height;
    if (column(box.x - 1)) grew = true, --box.x, ++box.width;
    if (column(box.x + box.width)) grew = true, ++box.width;
  }
  return box;
}

std::optional<std::pair<int, int>> HoverMenuItem(Compositor& compositor, const Rect& menu,
                                                 int index) {
  int seen = -1, last_band_end = -1;
  for (int y = menu.y + 2; y < menu.y + menu.height - 2; y += 3) {
    compositor.MovePointer(menu.x + menu.width / 2, y);
    std::optional<std::pair<int, int>> band;
    std::vector<std::uint32_t> last;
    // On an item once its band holds the pointer; on a separator once the menu shows the
    // same twice, with no band or the one before.
    WaitUntil([&] {
      const Screenshot shot = compositor.Capture();
      const bool settled = shot.pixels == last;
      last = shot.pixels;
      band = HighlightedRows(shot, menu);
      return (band && band->first <= y && y <= band->second) || (settled && !band) ||
             (settled && band->second <= last_band_end);
    });
    if (!band || band->first <= last_band_end) continue;
    last_band_end = band->second;
    if (++seen == index) return std::make_pair(menu.x + menu.width / 2, y);
    y = band->second;
  }
  return std::nullopt;
}

}  // namespace e2e
