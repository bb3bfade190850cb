// The rules between the core's pixels, a desktop's layout pixels and the device pixels of an
// output whose scale is told in 120ths (as Wayland's fractional scale counts), and the
// division that rounds toward minus infinity on which they rest.
#pragma once

namespace tavrik {

inline constexpr int kScaleDenominator = 120;

constexpr bool WholeScale(int scale120) { return scale120 % kScaleDenominator == 0; }

// value / divisor rounded down, and up, for any sign of value; divisor above 0.
constexpr int FloorDivide(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}
constexpr int CeilDivide(int value, int divisor) { return -FloorDivide(-value, divisor); }

// The core's pixels per layout pixel at that scale: the scale where it is whole, else the
// watch's zoom for the scale's density, so the settings file's twips stay layout pixels
// times 15 whatever the zoom.
int CorePixelsPerLayoutPixel(int scale120);

// The smallest layout length at least `device` device pixels long whose device length is
// whole at that scale, so that a buffer maps onto device pixels one to one.
int ExactLayoutLength(int device, int scale120);
// That layout length's device pixels, rounded to the nearest (halves up).
int DeviceLength(int layout, int scale120);

}  // namespace tavrik
