/*
 * Fills region records with the fixed watch outline, scales one by the window's zoom and passes
 * its bytes to the platform, which cuts the window to that shape. InitRgnTable has to run before
 * ApplyRgn, since a record left at its defaults has zero sizes and yields an empty block.
 * ParseRegionData goes the other way, from such a block back to rectangles that OutlineContains
 * can test. The outline is checked at compile time, so an edit that changes its area or leaves its
 * bounds stops the build.
 */
#include "skin/rgn_table.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

#include "skin/watch_picture.h"
#include "skin/zoom.h"

namespace tavrik {
namespace {

static_assert(std::endian::native == std::endian::little,
              "region data is handed over in memory order, which must be little-endian");

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kRectSize = sizeof(PixelRect);
// RegionData takes its bytes from the record's start, so the rectangles must follow the 32 header
// bytes without padding.
static_assert(offsetof(RgnRecord, Buffer) == kHeaderSize);

// Each rectangle is a maximal run of rows of equal width, top to bottom.
constexpr std::array<PixelRect, kOutlineRectCount> kOutline = {{
    {8, 1, 17, 6},    // upper strap
    {7, 6, 18, 7},    // lugs
    {6, 7, 19, 9},    //
    {5, 9, 20, 10},   // case
    {4, 10, 21, 12},  //
    {3, 12, 22, 14},  //
    {2, 14, 23, 15},  //
    {1, 15, 24, 18},  // widest: the crown rows
    {2, 18, 23, 19},  //
    {3, 19, 22, 21},  //
    {4, 21, 21, 23},  //
    {5, 23, 20, 24},  //
    {6, 24, 19, 26},  // lugs
    {7, 26, 18, 27},  //
    {8, 27, 17, 32},  // lower strap
}};

// Right and bottom are exclusive: the outline covers columns 1 to 23 and rows 1 to 31.
constexpr PixelRect kOutlineBound = {1, 1, 24, 32};

constexpr int OutlineArea() {
  int area = 0;
  for (const PixelRect& r : kOutline) area += (r.right - r.left) * (r.bottom - r.top);
  return area;
}
// Width times rows, summed: 9 x 5 = 45 for the upper strap, 11 x 1 for the row below, and so on.
static_assert(OutlineArea() == 449);

constexpr bool BoundEnclosesOutline() {
  for (const PixelRect& r : kOutline) {
    if (r.left < kOutlineBound.left || r.top < kOutlineBound.top || r.right > kOutlineBound.right ||
        r.bottom > kOutlineBound.bottom) {
      return false;
    }
  }
  return true;
}
static_assert(BoundEnclosesOutline());

constexpr const char* kApplicationTitle = "タヴリク";
constexpr const char* kRegionFailed = "It failed in reading of region data.";
constexpr const char* kShapeFailed = "It failed in plastic surgery of a window.";

// Lowest byte first, so 20 01 00 00 (hex) gives 32 + 256 = 288. The caller must have checked that
// four bytes follow offset.
std::uint32_t ReadUint32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
  }
  return value;
}

std::int32_t ReadInt32(std::span<const std::byte> bytes, std::size_t offset) {
  return static_cast<std::int32_t>(ReadUint32(bytes, offset));
}

PixelRect ReadRect(std::span<const std::byte> bytes, std::size_t offset) {
  return {ReadInt32(bytes, offset), ReadInt32(bytes, offset + 4), ReadInt32(bytes, offset + 8),
          ReadInt32(bytes, offset + 12)};
}

void Fail(Platform& platform, const char* message) {
  platform.MessageBox(message, kApplicationTitle);
  platform.EndProgram();
}

}  // namespace

// A filled record gives 32 + 15 x 16 = 272 bytes; the cap at 288 keeps odd sizes from reaching
// past the record. The result is a view, so the record must outlive it.
std::span<const std::byte> RegionData(const RgnRecord& record) {
  const std::size_t size = std::size_t{record.dwSize} + record.nRgnSize;
  return std::as_bytes(std::span(&record, 1)).first(std::min(size, sizeof(RgnRecord)));
}

void InitRgnTable(RgnTable& table) {
  for (RgnRecord& record : table) {
    record.dwSize = kHeaderSize;
    record.iType = kRdhRectangles;
    record.nCount = kOutlineRectCount;
    record.nRgnSize = kOutlineRectCount * kRectSize;
    record.rcBound = kOutlineBound;
    std::copy(kOutline.begin(), kOutline.end(), record.Buffer.begin());
  }
}

void SetRgnSize(double index, SkinnedWindow& window) {
  if (index == 0 || index == 1 || index == 2 || index == 3) {
    Platform& platform = window.platform();
    const int zoom = window.Zoom();
    window.SetHeight(static_cast<float>(kWatchHeight * zoom * platform.TwipsPerPixelY()));
    window.SetWidth(static_cast<float>(kWatchWidth * zoom * platform.TwipsPerPixelX()));
  }
}

RgnRecord ZoomedRecord(const RgnRecord& record, int zoom) {
  RgnRecord zoomed = record;
  zoomed.rcBound = Zoomed(record.rcBound, zoom);
  // The cap keeps a larger nCount from indexing past the 16 slots. The header's counts stay valid,
  // as scaling adds no rectangles.
  const std::size_t count = std::min<std::size_t>(record.nCount, zoomed.Buffer.size());
  for (std::size_t i = 0; i < count; ++i) zoomed.Buffer[i] = Zoomed(record.Buffer[i], zoom);
  return zoomed;
}

void ApplyRgn(const RgnTable& table, int index, SkinnedWindow& window) {
  // The scaled copy needs a name because RegionData only points into it. A negative index turns
  // into a huge one, so at() throws for anything outside 0..3.
  const RgnRecord record = ZoomedRecord(table.at(static_cast<std::size_t>(index)), window.Zoom());
  Platform& platform = window.platform();
  std::unique_ptr<NativeRegion> region = platform.ExtCreateRegion(RegionData(record));
  // EndProgram never returns, but the null region must not reach SetWindowRgn even if it did.
  if (!region) {
    Fail(platform, kRegionFailed);
    return;
  }
  // The window system owns the region from here on.
  if (!platform.SetWindowRgn(std::move(region))) Fail(platform, kShapeFailed);
}

std::optional<std::vector<PixelRect>> ParseRegionData(std::span<const std::byte> rgndata) {
  // Must come first: the header reads below do not check their offsets.
  if (rgndata.size() < kHeaderSize) return std::nullopt;
  const std::uint32_t header_size = ReadUint32(rgndata, 0);
  const std::uint32_t type = ReadUint32(rgndata, 4);
  const std::uint32_t count = ReadUint32(rgndata, 8);
  const std::uint32_t rects_size = ReadUint32(rgndata, 12);
  if (header_size != kHeaderSize || type != kRdhRectangles) return std::nullopt;
  // Dividing the bytes left, rather than multiplying count, cannot overflow: 240 bytes allow 15
  // rectangles. It also bounds the reserve below.
  if (count > (rgndata.size() - kHeaderSize) / kRectSize) return std::nullopt;
  // Some writers leave the byte count at 0; a non-zero one must cover the rectangles.
  if (rects_size != 0 && rects_size < std::size_t{count} * kRectSize) return std::nullopt;
  std::vector<PixelRect> rects;
  rects.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const PixelRect r = ReadRect(rgndata, kHeaderSize + std::size_t{i} * kRectSize);
    if (r.right > r.left && r.bottom > r.top) rects.push_back(r);  // empty ones add no area
  }
  return rects;
}

std::vector<PixelRect> OutlineRects(const RgnRecord& record) {
  return ParseRegionData(RegionData(record)).value_or(std::vector<PixelRect>{});
}

// Half-open edges let stacked rectangles meet without sharing pixels: at zoom 1, row 6 belongs to
// the second rectangle, not the first.
bool OutlineContains(std::span<const PixelRect> rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(), [x, y](const PixelRect& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

}  // namespace tavrik
