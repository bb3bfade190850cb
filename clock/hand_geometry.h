// Angles and end points of the three hands.
#pragma once

#include "skin/line_shape.h"

namespace tavrik {

// The clock's degrees per radian: 180 / 3.14, not 180 / pi.
inline constexpr double kDegreesPerRadian = 57.32484076433;

inline constexpr int kSecondHandLength = 8;  // pixels, one less on every other drawing
inline constexpr int kMinuteHandLength = 10;
inline constexpr int kHourHandLength = 6;

// Angles in degrees: 180 up, 90 right, 0 down, -90 left.
double SecondHandAngle(int second);
double MinuteHandAngle(int minute);
// Hours 0..23 fold to 0..12 (12 stays 12, 0 stays 0); the minutes move it by m / 15 steps.
double HourHandAngle(int hour, int minute);

struct Pivot {
  float x = 0;  // twips
  float y = 0;
};

// Column 12, row 16 of the watch, in twips.
Pivot HandPivot(double twips_per_pixel_x, double twips_per_pixel_y);

// Lays the line from the pivot along the angle, setting Y1, X1, Y2, X2 in that order.
void DrawHand(LineShape& line, double angle, int length_pixels, Pivot pivot,
              double twips_per_pixel_x, double twips_per_pixel_y);

}  // namespace tavrik
