/*
 * Converts between layout and device pixels in whole 120ths.
 */
#include "skin/scale.h"

#include <algorithm>

#include "skin/zoom.h"

namespace tavrik {

int CorePixelsPerLayoutPixel(int scale120) {
  if (WholeScale(scale120)) return scale120 / kScaleDenominator;
  return ZoomForDensity(kBaseDpi * scale120 / kScaleDenominator);
}

int ExactLayoutLength(int device, int scale120) {
  if (scale120 <= 0 || device <= 0) return std::max(device, 1);
  // Starts from the length rounded up: at scale 180, 4 device pixels give 3, then 4, as 3 * 180 is
  // no multiple of 120.
  int layout = (device * kScaleDenominator + scale120 - 1) / scale120;
  while (layout * scale120 % kScaleDenominator != 0) ++layout;
  return layout;
}

int DeviceLength(int layout, int scale120) {
  return (layout * scale120 + kScaleDenominator / 2) / kScaleDenominator;
}

}  // namespace tavrik
