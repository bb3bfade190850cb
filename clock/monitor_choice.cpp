#include "clock/monitor_choice.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "clock/rounding.h"

namespace tavrik {
namespace {

std::int64_t Overlap(std::int32_t a_low, std::int32_t a_high, std::int32_t b_low,
                     std::int32_t b_high) {
  return std::max<std::int64_t>(0, std::int64_t{std::min(a_high, b_high)} - std::max(a_low, b_low));
}

std::int64_t SharedArea(const PixelRect& a, const PixelRect& b) {
  return Overlap(a.left, a.right, b.left, b.right) * Overlap(a.top, a.bottom, b.top, b.bottom);
}

// How far apart along one axis: 0 when the spans touch or overlap.
std::int64_t Gap(std::int32_t a_low, std::int32_t a_high, std::int32_t b_low, std::int32_t b_high) {
  if (a_high <= b_low) return std::int64_t{b_low} - a_high;
  if (b_high <= a_low) return std::int64_t{a_low} - b_high;
  return 0;
}

std::int64_t SquaredDistance(const PixelRect& a, const PixelRect& b) {
  const std::int64_t dx = Gap(a.left, a.right, b.left, b.right);
  const std::int64_t dy = Gap(a.top, a.bottom, b.top, b.bottom);
  return dx * dx + dy * dy;
}

// The monitor that shares most with the area, the nearest breaking a tie of none shared;
// earlier monitors win ties, so the primary wins when listed first.
PixelRect BestFor(const PixelRect& area, const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  const Monitor* best = &monitors.front();
  std::int64_t best_area = -1;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (const Monitor& monitor : monitors) {
    const std::int64_t shared = SharedArea(area, monitor.rect);
    const std::int64_t distance = SquaredDistance(area, monitor.rect);
    if (shared > best_area || (shared == 0 && best_area == 0 && distance < best_distance)) {
      best = &monitor;
      best_area = shared;
      best_distance = distance;
    }
  }
  return best->rect;
}

bool Holds(const TwipsRect& monitor, TwipsPoint place, double width, double height) {
  return monitor.left <= place.x && monitor.top <= place.y && place.x + width <= monitor.right &&
         place.y + height <= monitor.bottom;
}

int Centre(std::int32_t low, std::int32_t high, int size) {
  return static_cast<int>(low + (std::int64_t{high} - low - size) / 2);
}

int Keep(std::int32_t low, std::int32_t high, int size, int wanted) {
  return std::max<int>(low, std::min<std::int64_t>(wanted, std::int64_t{high} - size));
}

}  // namespace

std::vector<Monitor> ChooseMonitors(std::vector<Monitor> monitors,
                                    const std::vector<PixelRect>& heads, const PixelRect& screen) {
  if (monitors.size() > 1) {
    bool marked = false;
    for (Monitor& monitor : monitors) {
      monitor.primary = monitor.primary && !marked;
      marked = marked || monitor.primary;
    }
    if (!marked) monitors.front().primary = true;
    return monitors;
  }
  if (heads.empty()) return {{screen, true}};
  std::vector<Monitor> from_heads;
  for (const PixelRect& head : heads) from_heads.push_back({head, from_heads.empty()});
  return from_heads;
}

PixelRect PrimaryMonitor(const std::vector<Monitor>& monitors) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const Monitor& monitor) { return monitor.primary; });
  if (primary != monitors.end()) return primary->rect;
  return monitors.empty() ? PixelRect{} : monitors.front().rect;
}

PixelRect MonitorHolding(const PixelRect& window, const std::vector<Monitor>& monitors) {
  return BestFor(window, monitors);
}

PixelRect MonitorAt(PixelPoint point, const std::vector<Monitor>& monitors) {
  return BestFor({point.x, point.y, point.x + 1, point.y + 1}, monitors);
}

PixelPoint CentredOn(const PixelRect& area, PixelSize box) {
  return {Centre(area.left, area.right, box.width), Centre(area.top, area.bottom, box.height)};
}

PixelPoint KeptWithin(const PixelRect& area, PixelSize box, PixelPoint wanted) {
  return {Keep(area.left, area.right, box.width, wanted.x),
          Keep(area.top, area.bottom, box.height, wanted.y)};
}

MonitorsInTwips InTwips(const std::vector<Monitor>& monitors, double twips_per_pixel_x,
                        double twips_per_pixel_y) {
  const auto twips = [&](const PixelRect& r) {
    return TwipsRect{r.left * twips_per_pixel_x, r.top * twips_per_pixel_y,
                     r.right * twips_per_pixel_x, r.bottom * twips_per_pixel_y};
  };
  MonitorsInTwips result;
  for (const Monitor& monitor : monitors) result.all.push_back(twips(monitor.rect));
  result.primary = twips(PrimaryMonitor(monitors));
  return result;
}

TwipsPoint CentredPlace(const TwipsRect& primary, double width, double height) {
  return {primary.left + static_cast<double>(RoundThenHalve(primary.right - primary.left - width)),
          primary.top + static_cast<double>(RoundThenHalve(primary.bottom - primary.top - height))};
}

// Values beyond the double range arrive as infinities, lie on no monitor, and land on an
// edge of the primary like any other.
TwipsPoint PlaceOnMonitors(TwipsPoint place, double width, double height,
                           const MonitorsInTwips& monitors) {
  for (const TwipsRect& monitor : monitors.all) {
    if (Holds(monitor, place, width, height)) return place;
  }
  const TwipsRect& screen = monitors.primary;
  if (place.x < screen.left) place.x = screen.left;
  if (place.y < screen.top) place.y = screen.top;
  if (screen.right < place.x + width) place.x = screen.right - width;
  if (screen.bottom < place.y + height) place.y = screen.bottom - height;
  return place;
}

}  // namespace tavrik
