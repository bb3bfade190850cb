#include "driver/patch_window.h"

#include "driver/wait.h"

namespace e2e {

PatchWindow::PatchWindow(XSession& session, const Rect& area, std::uint32_t colour)
    : session_(session) {
  Display* d = session.display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = colour;
  attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  window_ = XCreateWindow(d, session.root(), area.x, area.y, area.width, area.height, 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(d, window_);
  session.Sync();
}

PatchWindow::~PatchWindow() {
  XDestroyWindow(session_.display(), window_);
  session_.Sync();
}

std::optional<XEvent> PatchWindow::Next(int type) {
  XEvent event;
  bool found = false;
  WaitUntil([&] {
    found = found || XCheckTypedWindowEvent(session_.display(), window_, type, &event);
    return found;
  });
  return found ? std::optional<XEvent>(event) : std::nullopt;
}

}  // namespace e2e
