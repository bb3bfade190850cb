/*
 * Queries RandR and Xinerama independently and passes both lists, with the whole screen's
 * rectangle, to ChooseMonitors, which settles on one. A query whose extension is absent, too old
 * or inactive yields an empty list rather than an error, so ListMonitors needs no checks of its
 * own.
 */
#include "platform/x11/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "clock/monitor_choice.h"

namespace tavrik::x11 {
namespace {

// Right and bottom are exclusive: x 1920 with width 1280 ends at 3200.
PixelRect RectOf(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

std::vector<Monitor> RandrMonitors(Display* display) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // XRRGetMonitors needs RandR 1.5: version 1.4 gives 104 and is refused, 1.5 gives 105 and
  // passes.
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
    return {};
  }
  int count = 0;
  // True leaves out inactive monitors; the array is Xlib's and must be freed after copying.
  XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  std::vector<Monitor> monitors;
  for (int i = 0; i < count; ++i) {
    monitors.push_back(
        {RectOf(info[i].x, info[i].y, info[i].width, info[i].height), info[i].primary != 0});
  }
  if (info != nullptr) XRRFreeMonitors(info);
  return monitors;
}

std::vector<PixelRect> XineramaHeads(Display* display) {
  int event_base = 0, error_base = 0;
  if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display)) {
    return {};
  }
  int count = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
  std::vector<PixelRect> heads;
  for (int i = 0; i < count; ++i) {
    heads.push_back(RectOf(info[i].x_org, info[i].y_org, info[i].width, info[i].height));
  }
  if (info != nullptr) XFree(info);
  return heads;
}

}  // namespace

std::vector<Monitor> ListMonitors(Display* display) {
  const int screen = DefaultScreen(display);
  return ChooseMonitors(
      RandrMonitors(display), XineramaHeads(display),
      RectOf(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
}

}  // namespace tavrik::x11
