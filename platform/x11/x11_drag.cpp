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

// EWMH: the window manager moves the window with the pointer until the button is let go.
void AskWindowManagerToMove(Window xid, int root_x, int root_y) {
  constexpr long kMove = 8;                 // _NET_WM_MOVERESIZE_MOVE
  constexpr long kNormalApplication = 1;    // the request's source
  XUngrabPointer(fl_display, CurrentTime);  // the press's grab: the window manager takes over
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_MOVERESIZE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = root_x;
  event.xclient.data.l[1] = root_y;
  event.xclient.data.l[2] = kMove;
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = kNormalApplication;
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(fl_display);
}

// While the window manager moves the window, the pointer is its own: the window sees the
// pointer leave, the moves, and the pointer coming back in when the move is over. Xwayland
// under mutter is never told that the button went up, so that is the one sign there. Crossings
// before the first move are none: the pointer may slip off the watch before the window
// manager takes it. Nor is a crossing at the place where the X server last saw the pointer:
// Xwayland's pointer stands still while the compositor moves the window, so a window moved
// from the first motion on (mutter 48) passes under it, in and out, mid-move; a pointer that
// truly comes back arrives somewhere new.
struct PointerBack {
  Window window;
  int last_root_x, last_root_y;  // where the X server last saw the pointer
  bool moved = false;
  bool back = false;
};

// Whether the pointer is elsewhere than when last seen; it is seen there from now on.
bool PointerMovedSince(PointerBack& watch, int root_x, int root_y) {
  const bool moved = root_x != watch.last_root_x || root_y != watch.last_root_y;
  watch.last_root_x = root_x;
  watch.last_root_y = root_y;
  return moved;
}

int WatchThePointerComeBack(void* event, void* data) {
  const auto* e = static_cast<const XEvent*>(event);
  auto* watch = static_cast<PointerBack*>(data);
  if (e->xany.window != watch->window) return 0;
  switch (e->type) {
    case ConfigureNotify:
      watch->moved = true;
      break;
    case EnterNotify:
      if (PointerMovedSince(*watch, e->xcrossing.x_root, e->xcrossing.y_root) && watch->moved) {
        watch->back = true;
      }
      break;
    case LeaveNotify:
      PointerMovedSince(*watch, e->xcrossing.x_root, e->xcrossing.y_root);
      break;
    case MotionNotify:
      PointerMovedSince(*watch, e->xmotion.x_root, e->xmotion.y_root);
      break;
    case ButtonPress:
      if (watch->moved) watch->back = true;
      break;
  }
  return 0;  // FLTK handles the event as ever
}

// Where the left button went up, from the release our grab brings to the window.
struct LeftRelease {
  Window window;
  bool seen = false;
  int root_x = 0, root_y = 0;
};

int NoteTheLeftRelease(void* event, void* data) {
  const auto* e = static_cast<const XEvent*>(event);
  auto* release = static_cast<LeftRelease*>(data);
  if (e->type == ButtonRelease && e->xbutton.button == Button1 &&
      e->xany.window == release->window && !release->seen) {
    release->seen = true;
    release->root_x = e->xbutton.x_root;
    release->root_y = e->xbutton.y_root;
  }
  return 0;  // FLTK handles the event as ever
}

}  // namespace

void DragWindowThroughWindowManager(Fl_Window& window) {
  if (!window.shown()) return;
  const Window xid = fl_xid(&window);
  PointerBack watch{xid, Fl::event_x_root(), Fl::event_y_root()};
  Fl::add_system_handler(WatchThePointerComeBack, &watch);
  AskWindowManagerToMove(xid, Fl::event_x_root(), Fl::event_y_root());
  // FLTK learns each new place from the window manager's configure events meanwhile.
  PointerState pointer = QueryPointer(xid);
  while (pointer.left_down && !watch.back) {
    Fl::wait(kPollSeconds);
    pointer = QueryPointer(xid);
  }
  Fl::remove_system_handler(WatchThePointerComeBack);
  XSync(fl_display, False);
  Fl::check();  // the last place the window manager gave
}

void DragWindow(Fl_Window& window) {
  if (!window.shown()) return;
  const Window xid = fl_xid(&window);
  // The offset comes from the press itself: by the time we look, a quick hand may already
  // have moved on, or even let go.
  const int offset_x = Fl::event_x_root() - window.x();
  const int offset_y = Fl::event_y_root() - window.y();
  LeftRelease release{xid};
  Fl::add_system_handler(NoteTheLeftRelease, &release);
  PointerState pointer = QueryPointer(xid);
  PointerGrab grab(xid);
  auto follow = [&] {
    const int x = pointer.root_x - offset_x;
    const int y = pointer.root_y - offset_y;
    if (x != window.x() || y != window.y()) window.position(x, y);
  };
  while (pointer.left_down && !release.seen) {
    follow();
    Fl::wait(kPollSeconds);
    pointer = QueryPointer(xid);
  }
  // The look that found the button up may have read the release into Xlib's queue unhandled.
  XSync(fl_display, False);
  Fl::check();
  Fl::remove_system_handler(NoteTheLeftRelease);
  // The drop is where the button went up: by the last look the hand may have moved on.
  if (release.seen) pointer = {release.root_x, release.root_y, false};
  follow();
}

}  // namespace tavrik::x11
