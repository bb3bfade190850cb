#include "platform/x11/x11_screen.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cmath>

namespace tavrik::x11 {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kFallbackDpi = 96;

// The millimetre sizes are whole numbers, so the quotient misses the set resolution by a
// little (1280 pixels over 338 mm is 96.19 dpi); whole dots per inch undo that.
double WholeDpi(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return kFallbackDpi;
  return std::max(1.0, std::round(pixels * kMillimetresPerInch / millimetres));
}

}  // namespace

PixelSize PrimaryScreenSize() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return {w, h};
}

double TwipsPerPixelX(Display* display) {
  const int screen = DefaultScreen(display);
  return kTwipsPerInch / WholeDpi(DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

double TwipsPerPixelY(Display* display) {
  const int screen = DefaultScreen(display);
  return kTwipsPerInch / WholeDpi(DisplayHeight(display, screen), DisplayHeightMM(display, screen));
}

int PointsToPixels(Display* display, double points) {
  constexpr double kTwipsPerPoint = 20;
  return static_cast<int>(std::lround(points * kTwipsPerPoint / TwipsPerPixelY(display)));
}

}  // namespace tavrik::x11
