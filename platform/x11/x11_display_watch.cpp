#include "platform/x11/x11_display_watch.h"

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <utility>

#include "platform/x11/x11_screen.h"

namespace tavrik::x11 {

DisplayWatch::DisplayWatch(Display* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
  const Window root = DefaultRootWindow(display_);
  // Added to whatever the program already hears from the root window.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root, &attributes);
  XSelectInput(display_, root, attributes.your_event_mask | PropertyChangeMask);
  int error_base = 0;
  if (XRRQueryExtension(display_, &randr_event_base_, &error_base)) {
    // A new primary or a moved monitor can leave the screen's size as it was.
    XRRSelectInput(display_, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  } else {
    randr_event_base_ = -1;
  }
  Fl::add_system_handler(OnSystemEvent, this);
}

DisplayWatch::~DisplayWatch() {
  Fl::remove_system_handler(OnSystemEvent);
  Fl::remove_timeout(Report, this);
}

bool DisplayWatch::IsLayoutChange(XEvent& event) const {
  if (randr_event_base_ < 0) return false;
  if (event.type != randr_event_base_ + RRScreenChangeNotify &&
      event.type != randr_event_base_ + RRNotify) {
    return false;
  }
  XRRUpdateConfiguration(&event);  // Xlib's own idea of the screen's size follows
  return true;
}

bool DisplayWatch::IsDensityChange(const XEvent& event) const {
  return event.type == PropertyNotify && event.xproperty.atom == XA_RESOURCE_MANAGER &&
         event.xproperty.window == DefaultRootWindow(display_) && ReloadXftDpi(display_);
}

// FLTK sees the event too: it is not consumed.
int DisplayWatch::OnSystemEvent(void* event, void* data) {
  auto* self = static_cast<DisplayWatch*>(data);
  auto& xevent = *static_cast<XEvent*>(event);
  const bool layout = self->IsLayoutChange(xevent);
  if (!layout && !self->IsDensityChange(xevent)) return 0;
  self->layout_changed_ = self->layout_changed_ || layout;
  Fl::remove_timeout(Report, self);
  Fl::add_timeout(0, Report, self);
  return 0;
}

void DisplayWatch::Report(void* data) {
  auto* self = static_cast<DisplayWatch*>(data);
  // FLTK keeps the screens it found at start; its menus must place themselves on today's.
  if (self->layout_changed_) Fl::call_screen_init();
  self->layout_changed_ = false;
  self->changed_();
}

}  // namespace tavrik::x11
