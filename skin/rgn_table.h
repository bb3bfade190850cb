// The watch outline: region records in the Win32 RGNDATA layout, and the operations that size
// the clock window and cut it to that outline.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "skin/skinned_window.h"

namespace tavrik {

inline constexpr std::uint32_t kRdhRectangles = 1;  // iType: the buffer holds rectangles
inline constexpr int kOutlineRectCount = 15;
inline constexpr int kRgnBufferSlots = 16;

// RGNDATAHEADER followed by room for 16 RECTs, of which the outline uses 15. Its bytes are
// handed to ExtCreateRegion as they lie in memory.
struct RgnRecord {
  std::uint32_t dwSize = 0;
  std::uint32_t iType = 0;
  std::uint32_t nCount = 0;
  std::uint32_t nRgnSize = 0;
  PixelRect rcBound;
  std::array<PixelRect, kRgnBufferSlots> Buffer{};
};
static_assert(sizeof(PixelRect) == 16, "PixelRect must match the Win32 RECT");
static_assert(sizeof(RgnRecord) == 288);

using RgnTable = std::array<RgnRecord, 4>;

// The region data block of a record: its header and the rectangles it counts (272 bytes once
// the table is filled).
std::span<const std::byte> RegionData(const RgnRecord& record);

// Writes the same outline into records 0..3, each header first and then its 15 rectangles.
void InitRgnTable(RgnTable& table);

// For exactly 0, 1, 2 or 3 sets Height and then Width to the watch's 33 x 25 pixels at the
// window's zoom, in twips (495 and 375 at 96 dpi and zoom 1); else does nothing.
void SetRgnSize(double index, SkinnedWindow& window);

// Makes record index, scaled by the window's zoom, the window's shape. Either failure shows
// its message and ends the program.
void ApplyRgn(const RgnTable& table, int index, SkinnedWindow& window);

// The record with its bounds and rectangles scaled by zoom about the window's corner.
RgnRecord ZoomedRecord(const RgnRecord& record, int zoom);

// Reads the rectangles back from a region data block, as a back-end needs them to build its own
// shape; nullopt when the block is not a well-formed RDH_RECTANGLES block.
std::optional<std::vector<PixelRect>> ParseRegionData(std::span<const std::byte> rgndata);

// The rectangles of a record's region data; empty when the record is not filled.
std::vector<PixelRect> OutlineRects(const RgnRecord& record);

// Whether pixel (x, y) lies in one of the rectangles (right and bottom exclusive).
bool OutlineContains(std::span<const PixelRect> rects, int x, int y);

}  // namespace tavrik
