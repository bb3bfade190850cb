// Reads a region data block in the Win32 RGNDATA layout into plain rectangles.
// Kept free of X headers so the parsing can be tested without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrik::x11 {

struct RgnRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  friend bool operator==(const RgnRect&, const RgnRect&) = default;
};

namespace rgn_detail {

inline std::int32_t ReadInt32(std::span<const std::byte> data, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | std::to_integer<std::uint32_t>(data[offset + i]);
  }
  return static_cast<std::int32_t>(value);
}

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kRectBytes = 16;
constexpr std::int32_t kRectangles = 1;  // RDH_RECTANGLES

}  // namespace rgn_detail

// The rectangles of the block, or nothing when the block does not hold what its header claims.
// Empty rectangles add no area, so they are dropped rather than rejected.
inline std::optional<std::vector<RgnRect>> ParseRgnData(std::span<const std::byte> data) {
  using namespace rgn_detail;
  if (data.size() < kHeaderBytes) return std::nullopt;
  const std::int32_t header_size = ReadInt32(data, 0);
  const std::int32_t type = ReadInt32(data, 4);
  const std::int32_t count = ReadInt32(data, 8);
  const std::int32_t rects_size = ReadInt32(data, 12);
  if (header_size != static_cast<std::int32_t>(kHeaderBytes) || type != kRectangles) {
    return std::nullopt;
  }
  if (count < 0 || static_cast<std::size_t>(count) > (data.size() - kHeaderBytes) / kRectBytes) {
    return std::nullopt;
  }
  // Some writers leave the byte count at 0; a non-zero one must cover the rectangles.
  if (rects_size != 0 &&
      (rects_size < 0 || static_cast<std::size_t>(rects_size) < count * kRectBytes)) {
    return std::nullopt;
  }
  std::vector<RgnRect> rects;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(i) * kRectBytes;
    RgnRect r{ReadInt32(data, at), ReadInt32(data, at + 4), ReadInt32(data, at + 8),
              ReadInt32(data, at + 12)};
    if (r.right > r.left && r.bottom > r.top) rects.push_back(r);
  }
  return rects;
}

}  // namespace tavrik::x11
