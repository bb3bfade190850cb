#include "platform/x11/x11_screen.h"

#include <FL/Fl.H>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The resource database as the server held it when the display was opened.
std::optional<double> ReadXftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<double> dpi;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char* end = nullptr;
    const double parsed = std::strtod(value.addr, &end);
    if (end != value.addr && std::isfinite(parsed) && parsed >= 1) dpi = parsed;
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

std::optional<double> XftDpi(Display* display) {
  static const std::optional<double> dpi = ReadXftDpi(display);  // one display per process
  return dpi;
}

double Dpi(Display* display) {
  if (const auto xft = XftDpi(display)) return *xft;
  const int screen = DefaultScreen(display);
  return WholeDpi(DisplayHeight(display, screen), DisplayHeightMM(display, screen));
}

PixelSize PrimaryScreenSize() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return {w, h};
}

double TwipsPerPixelX(Display* display) {
  if (const auto xft = XftDpi(display)) return kTwipsPerInch / *xft;
  const int screen = DefaultScreen(display);
  return kTwipsPerInch / WholeDpi(DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

double TwipsPerPixelY(Display* display) {
  if (const auto xft = XftDpi(display)) return kTwipsPerInch / *xft;
  const int screen = DefaultScreen(display);
  return kTwipsPerInch / WholeDpi(DisplayHeight(display, screen), DisplayHeightMM(display, screen));
}

int DensityPixels(Display* display, int pixels_at_96_dpi) {
  return static_cast<int>(
      std::lround(pixels_at_96_dpi * kTwipsPerInch / 96 / TwipsPerPixelY(display)));
}

int PointsToPixels(Display* display, double points) {
  constexpr double kTwipsPerPoint = 20;
  return static_cast<int>(std::lround(points * kTwipsPerPoint / TwipsPerPixelY(display)));
}

}  // namespace tavrik::x11
