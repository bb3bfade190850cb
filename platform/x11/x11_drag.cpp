#include "platform/x11/x11_drag.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace tavrik::x11 {
namespace {

constexpr double kPollSeconds = 0.02;  // the longest wait when no event arrives

struct PointerState {
  int root_x = 0, root_y = 0;
  bool left_down = false;
};

PointerState QueryPointer(Window window) {
  Window root = None, child = None;
  int x = 0, y = 0;
  unsigned int mask = 0;
  PointerState state;
  XQueryPointer(fl_display, window, &root, &child, &state.root_x, &state.root_y, &x, &y, &mask);
  state.left_down = (mask & Button1Mask) != 0;
  return state;
}

// An explicit grab keeps the motion ours even if the press's implicit grab went elsewhere.
class PointerGrab {
 public:
  explicit PointerGrab(Window window) {
    XGrabPointer(fl_display, window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
  }
  ~PointerGrab() {
    XUngrabPointer(fl_display, CurrentTime);
    XFlush(fl_display);
  }
  PointerGrab(const PointerGrab&) = delete;
  PointerGrab& operator=(const PointerGrab&) = delete;
};

}  // namespace

void DragWindow(Fl_Window& window) {
  if (!window.shown()) return;
  const Window xid = fl_xid(&window);
  // The offset comes from the press itself: by the time we look, a quick hand may already
  // have moved on, or even let go.
  const int offset_x = Fl::event_x_root() - window.x();
  const int offset_y = Fl::event_y_root() - window.y();
  PointerState pointer = QueryPointer(xid);
  PointerGrab grab(xid);
  auto follow = [&] {
    const int x = pointer.root_x - offset_x;
    const int y = pointer.root_y - offset_y;
    if (x != window.x() || y != window.y()) window.position(x, y);
  };
  while (pointer.left_down) {
    follow();
    Fl::wait(kPollSeconds);
    pointer = QueryPointer(xid);
  }
  follow();  // the pointer may have moved between the last look and the release
}

}  // namespace tavrik::x11
