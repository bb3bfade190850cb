#include "platform/x11/x11_density_watch.h"

#include <FL/Fl.H>
#include <X11/Xatom.h>

#include <utility>

#include "platform/x11/x11_screen.h"

namespace tavrik::x11 {

DensityWatch::DensityWatch(Display* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
  // Added to whatever the program already hears from the root window.
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root, &attributes);
  XSelectInput(display_, root, attributes.your_event_mask | PropertyChangeMask);
  Fl::add_system_handler(OnSystemEvent, this);
}

DensityWatch::~DensityWatch() {
  Fl::remove_system_handler(OnSystemEvent);
  Fl::remove_timeout(Report, this);
}

// FLTK sees the event too: it is not consumed.
int DensityWatch::OnSystemEvent(void* event, void* data) {
  auto* self = static_cast<DensityWatch*>(data);
  const auto* xevent = static_cast<const XEvent*>(event);
  if (xevent->type != PropertyNotify || xevent->xproperty.atom != XA_RESOURCE_MANAGER ||
      xevent->xproperty.window != DefaultRootWindow(self->display_)) {
    return 0;
  }
  if (ReloadXftDpi(self->display_)) {
    Fl::remove_timeout(Report, self);
    Fl::add_timeout(0, Report, self);
  }
  return 0;
}

void DensityWatch::Report(void* data) { static_cast<DensityWatch*>(data)->changed_(); }

}  // namespace tavrik::x11
