#include "platform/x11/x11_monitors.h"

#include <FL/Fl.H>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "clock/monitor_choice.h"

namespace tavrik::x11 {
namespace {

PixelRect RectOf(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

std::vector<Monitor> RandrMonitors(Display* display) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
    return {};
  }
  int count = 0;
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

MonitorWatch::MonitorWatch(Display* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
  int error_base = 0;
  if (!XRRQueryExtension(display_, &event_base_, &error_base)) return;
  // A new primary or a moved monitor can leave the screen's size as it was.
  XRRSelectInput(display_, DefaultRootWindow(display_),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  Fl::add_system_handler(OnSystemEvent, this);
}

MonitorWatch::~MonitorWatch() {
  Fl::remove_system_handler(OnSystemEvent);
  Fl::remove_timeout(Report, this);
}

// FLTK sees the event too: it is not consumed.
int MonitorWatch::OnSystemEvent(void* event, void* data) {
  auto* self = static_cast<MonitorWatch*>(data);
  auto* xevent = static_cast<XEvent*>(event);
  if (xevent->type != self->event_base_ + RRScreenChangeNotify &&
      xevent->type != self->event_base_ + RRNotify) {
    return 0;
  }
  XRRUpdateConfiguration(xevent);  // Xlib's own idea of the screen's size follows
  Fl::remove_timeout(Report, self);
  Fl::add_timeout(0, Report, self);
  return 0;
}

// FLTK keeps the screens it found at start; its menus must place themselves on today's.
void MonitorWatch::Report(void* data) {
  Fl::call_screen_init();
  static_cast<MonitorWatch*>(data)->changed_();
}

}  // namespace tavrik::x11
