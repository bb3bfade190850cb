/*
 * Turns region bytes into owned rectangles and the system clock into local calendar fields.
 */
#include "platform/posix/posix_platform.h"

#include <ctime>

#include "platform/posix/rect_region.h"
#include "skin/rgn_table.h"

namespace tavrik {

std::unique_ptr<NativeRegion> PosixPlatform::ExtCreateRegion(std::span<const std::byte> rgndata) {
  auto rects = ParseRegionData(rgndata);
  if (!rects) return nullptr;
  return std::make_unique<RectRegion>(std::move(*rects));
}

LocalTime PosixPlatform::Now() {
  // One reading supplies both seconds and milliseconds, so they agree across a second's turn.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Years count from 1900, months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace tavrik
