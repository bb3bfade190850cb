#include "driver/test_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace e2e {

TestWindow::TestWindow(XSession& session, const std::string& title, const Rect& client)
    : session_(session) {
  Display* d = session.display();
  window_ =
      XCreateSimpleWindow(d, session.root(), client.x, client.y, client.width, client.height, 0,
                          BlackPixel(d, DefaultScreen(d)), WhitePixel(d, DefaultScreen(d)));
  XSelectInput(d, window_, ButtonPressMask | StructureNotifyMask);
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = client.x;
  hints.y = client.y;
  hints.width = client.width;
  hints.height = client.height;
  XSetWMNormalHints(d, window_, &hints);
  XStoreName(d, window_, title.c_str());
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_NAME", False),
                  XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XMapWindow(d, window_);
  session.Sync();
  const bool managed =
      WaitUntil([&] { return session.Viewable(window_) && session.Frame(window_).has_value(); });
  if (!managed) throw std::runtime_error("the window manager did not take " + title);
}

TestWindow::~TestWindow() {
  XDestroyWindow(session_.display(), window_);
  session_.Sync();
}

bool TestWindow::TakeButtonPress() {
  XEvent event;
  bool pressed = false;
  while (XCheckWindowEvent(session_.display(), window_, ButtonPressMask, &event)) pressed = true;
  return pressed;
}

}  // namespace e2e
