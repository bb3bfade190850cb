#include "platform/x11/x11_screen.h"

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tavrik::x11 {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kFallbackDpi = 96;

// The millimetre sizes are whole numbers, so the quotient misses the set resolution by a
// little (1280 pixels over 338 mm is 96.19 dpi); whole dots per inch undo that.
double WholeDpi(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return kFallbackDpi;
  return std::max(1.0, std::round(pixels * kMillimetresPerInch / millimetres));
}

std::optional<double> ParseXftDpi(const char* resources) {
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

// Xft.dpi as last read: the tick asks for the twips per pixel often, the server is asked
// only at start and when the desktop changes its resources. One display per process.
struct XftDpiCache {
  bool read = false;
  std::optional<double> dpi;
};

XftDpiCache& Cache() {
  static XftDpiCache cache;
  return cache;
}

}  // namespace

std::optional<double> XftDpi(Display* display) {
  XftDpiCache& cache = Cache();
  if (!cache.read) {
    cache.dpi = ParseXftDpi(XResourceManagerString(display));  // as it was at the display's opening
    cache.read = true;
  }
  return cache.dpi;
}

bool ReloadXftDpi(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<double> dpi;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1 << 20,
                         False, XA_STRING, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (type == XA_STRING && format == 8) {
      dpi = ParseXftDpi(std::string(reinterpret_cast<char*>(data), count).c_str());
    }
    XFree(data);
  }
  XftDpiCache& cache = Cache();
  const bool changed = !cache.read || cache.dpi != dpi;
  cache = {true, dpi};
  return changed;
}

double Dpi(Display* display) {
  if (const auto xft = XftDpi(display)) return *xft;
  const int screen = DefaultScreen(display);
  return WholeDpi(DisplayHeight(display, screen), DisplayHeightMM(display, screen));
}

double TwipsPerPixelX(Display* display) {
  if (const auto xft = XftDpi(display)) return kTwipsPerInch / *xft;
  const int screen = DefaultScreen(display);
  return kTwipsPerInch / WholeDpi(DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

double TwipsPerPixelY(Display* display) { return kTwipsPerInch / Dpi(display); }

int DensityPixels(Display* display, int pixels_at_96_dpi) {
  return static_cast<int>(
      std::lround(pixels_at_96_dpi * kTwipsPerInch / 96 / TwipsPerPixelY(display)));
}

int PointsToPixels(Display* display, double points) {
  constexpr double kTwipsPerPoint = 20;
  return static_cast<int>(std::lround(points * kTwipsPerPoint / TwipsPerPixelY(display)));
}

}  // namespace tavrik::x11
