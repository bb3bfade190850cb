#include "skin/watch_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tavrik {
namespace {

// Far enough outside the picture to keep the line's direction for any real hand, near enough
// that the step arithmetic below stays well inside 64 bits.
constexpr double kFarPixel = 1 << 28;

std::optional<std::int64_t> ToPixel(float twips, double twips_per_pixel) {
  const double pixel = std::nearbyint(twips / twips_per_pixel);
  if (!std::isfinite(pixel)) return std::nullopt;
  return static_cast<std::int64_t>(std::clamp(pixel, -kFarPixel, kFarPixel));
}

struct Segment {
  std::int64_t x0, y0, x1, y1;
};

std::optional<Segment> ToPixels(const LineShape& line, double tpp_x, double tpp_y) {
  const auto x0 = ToPixel(line.X1, tpp_x), y0 = ToPixel(line.Y1, tpp_y);
  const auto x1 = ToPixel(line.X2, tpp_x), y1 = ToPixel(line.Y2, tpp_y);
  if (!x0 || !y0 || !x1 || !y1) return std::nullopt;
  return Segment{*x0, *y0, *x1, *y1};
}

// One axis of a line walked step by step: position start + sign * step.
struct Axis {
  std::int64_t start, length, sign, limit;  // limit: pixels along this axis of the picture
};

Axis MakeAxis(std::int64_t from, std::int64_t to, int limit) {
  return {from, std::abs(to - from), to < from ? -1 : 1, limit};
}

// The steps 0..major.length whose position along the major axis falls inside the picture.
// Only those can paint, so the walk never takes more steps than the picture is wide or high.
std::pair<std::int64_t, std::int64_t> VisibleSteps(const Axis& major) {
  std::int64_t first = major.sign > 0 ? -major.start : major.start - (major.limit - 1);
  std::int64_t last = major.sign > 0 ? major.limit - 1 - major.start : major.start;
  return {std::max<std::int64_t>(first, 0), std::min(last, major.length)};
}

// Bresenham's line in closed form: at each step of the major axis the minor axis has moved by
// the exact offset rounded to nearest, halves away from the start.
void DrawSegment(PixelImage& image, const Segment& s, std::uint32_t rgb) {
  const bool x_major = std::abs(s.x1 - s.x0) >= std::abs(s.y1 - s.y0);
  const Axis ax = MakeAxis(s.x0, s.x1, image.width), ay = MakeAxis(s.y0, s.y1, image.height);
  const Axis& major = x_major ? ax : ay;
  const Axis& minor = x_major ? ay : ax;
  const auto [first, last] = VisibleSteps(major);
  for (std::int64_t step = first; step <= last; ++step) {
    const std::int64_t offset =
        major.length == 0 ? 0 : (2 * step * minor.length + major.length) / (2 * major.length);
    const std::int64_t m = major.start + major.sign * step;
    const std::int64_t n = minor.start + minor.sign * offset;
    if (n < 0 || n >= minor.limit) continue;
    const std::int64_t x = x_major ? m : n, y = x_major ? n : m;
    image.pixels[static_cast<std::size_t>(y * image.width + x)] = rgb;
  }
}

void PaintFace(PixelImage& image, const PixelImage& face) {
  const int width = std::min(face.width, image.width);
  const int height = std::min(face.height, image.height);
  for (int y = 0; y < height; ++y) {
    const auto row = face.pixels.begin() + static_cast<std::ptrdiff_t>(y) * face.width;
    std::copy(row, row + width,
              image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  }
}

}  // namespace

PixelImage ComposeWatchPicture(const PixelImage* face,
                               std::span<const LineShape* const> hands_bottom_to_top, double tpp_x,
                               double tpp_y) {
  PixelImage image;
  ComposeWatchPicture(image, face, hands_bottom_to_top, tpp_x, tpp_y);
  return image;
}

void ComposeWatchPicture(PixelImage& image, const PixelImage* face,
                         std::span<const LineShape* const> hands_bottom_to_top, double tpp_x,
                         double tpp_y) {
  image.width = kWatchWidth;
  image.height = kWatchHeight;
  if (face != nullptr && face->width == kWatchWidth && face->height == kWatchHeight &&
      face->pixels.size() == std::size_t{kWatchWidth} * kWatchHeight) {
    image.pixels.assign(face->pixels.begin(), face->pixels.end());  // the usual face: one copy
  } else {
    image.pixels.assign(std::size_t{kWatchWidth} * kWatchHeight, kNoFaceColour);
    if (face != nullptr) PaintFace(image, *face);
  }
  for (const LineShape* hand : hands_bottom_to_top) {
    if (hand == nullptr) continue;
    if (const auto segment = ToPixels(*hand, tpp_x, tpp_y)) {
      DrawSegment(image, *segment, PixelFromColourValue(hand->BorderColor));
    }
  }
}

}  // namespace tavrik
