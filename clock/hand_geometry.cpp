#include "clock/hand_geometry.h"

#include <cmath>

namespace tavrik {

double SecondHandAngle(int second) { return -6.0 * (second - 30); }

double MinuteHandAngle(int minute) { return -6.0 * (minute - 30); }

double HourHandAngle(int hour, int minute) {
  const int folded = hour > 12 ? hour - 12 : hour;
  const double v = 5.0 * folded + minute / 15.0;
  return -6.0 * (v - 30.0);
}

Pivot HandPivot(double twips_per_pixel_x, double twips_per_pixel_y) {
  return {static_cast<float>(12 * twips_per_pixel_x), static_cast<float>(16 * twips_per_pixel_y)};
}

void DrawHand(LineShape& line, double angle, int length_pixels, Pivot pivot,
              double twips_per_pixel_x, double twips_per_pixel_y) {
  const double r = angle / kDegreesPerRadian;
  line.Y1 = pivot.y;
  line.X1 = pivot.x;
  line.Y2 = static_cast<float>(pivot.y + std::cos(r) * twips_per_pixel_y * length_pixels);
  line.X2 = static_cast<float>(pivot.x + std::sin(r) * twips_per_pixel_x * length_pixels);
}

}  // namespace tavrik
