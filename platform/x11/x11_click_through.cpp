#include "platform/x11/x11_click_through.h"

#include <FL/Fl.H>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_shape.h"

namespace tavrik::x11 {
namespace {

// Ten looks a second while Ctrl+Shift are held: the watch takes the pointer before the hand
// has reached a button.
constexpr double kPollSeconds = 0.1;

}  // namespace

ClickThrough::ClickThrough(Display* display, std::function<Window()> window,
                           std::function<PixelRect()> rect)
    : display_(display), window_(std::move(window)), rect_(std::move(rect)) {
  // XInput 2 tells every client of each key press and release, whoever has the focus: the
  // pointer is looked at only while the keys are held, and a watch left alone never wakes.
  int event = 0, error = 0, major = 2, minor = 2;  // 2.1 on: raw events despite grabs
  raw_keys_ = XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event, &error) &&
              XIQueryVersion(display_, &major, &minor) == Success;
}

void ClickThrough::HearRawKeys(bool on) {
  if (!raw_keys_) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) {
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
  }
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
  XFlush(display_);
}

// Looks at the keys and the pointer now, and goes on looking while Ctrl+Shift are held (or
// always, where the server cannot tell of keys).
void ClickThrough::LookAgain() {
  const bool held = Look();
  Fl::remove_timeout(OnPoll, this);
  if (on_ && (held || !raw_keys_)) Fl::add_timeout(kPollSeconds, OnPoll, this);
}

ClickThrough::~ClickThrough() {
  Fl::remove_timeout(OnPoll, this);
  if (on_) {
    Fl::remove_system_handler(OnSystemEvent);
    HearRawKeys(false);
  }
}

// A window manager frames the watch after it is mapped, and may frame it anew: the new frame
// gets the empty input area too.
int ClickThrough::OnSystemEvent(void* event, void* self) {
  const auto& e = *static_cast<const XEvent*>(event);
  auto& me = *static_cast<ClickThrough*>(self);
  if (e.type == ReparentNotify && me.on_ && e.xreparent.window == me.window_()) {
    me.frames_emptied_ = false;
    me.Apply();
  }
  if (e.type == GenericEvent && me.on_ && me.raw_keys_ && e.xcookie.extension == me.xi_opcode_ &&
      (e.xcookie.evtype == XI_RawKeyPress || e.xcookie.evtype == XI_RawKeyRelease)) {
    me.LookAgain();
  }
  return 0;  // FLTK sees it too
}

void ClickThrough::Enable(bool on) {
  if (on && !on_) Fl::add_system_handler(OnSystemEvent, this);
  if (!on && on_) Fl::remove_system_handler(OnSystemEvent);
  if (on != on_) HearRawKeys(on);
  on_ = on;
  taking_ = false;
  Fl::remove_timeout(OnPoll, this);
  Apply();
  if (on_) LookAgain();
}

void ClickThrough::SetOutline(const std::vector<PixelRect>& outline) { outline_ = outline; }

// The frames a window manager has put the watch in, up to the one that is a child of the
// root: their input areas follow their drawn shape, the watch's outline, so they would take
// the press that the watch lets by.
std::vector<Window> ClickThrough::Frames(Window window) {
  std::vector<Window> frames;
  const ErrorTrap trap(display_);
  for (Window w = window; frames.size() < 16;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    if (parent == None || parent == root) break;
    frames.push_back(parent);
    w = parent;
  }
  return frames;
}

void ClickThrough::Apply() {
  const Window window = window_();
  if (window == None || !HasShapeExtension(display_)) return;
  const bool passing = on_ && !taking_;
  if (passing || frames_emptied_) {
    const std::vector<Window> frames = Frames(window);  // its trap ended: traps do not nest
    const ErrorTrap trap(display_);
    for (Window frame : frames) {
      if (passing) {
        XShapeCombineRectangles(display_, frame, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
      } else {
        XShapeCombineMask(display_, frame, ShapeInput, 0, 0, None, ShapeSet);  // as drawn again
      }
    }
    XSync(display_, False);
    frames_emptied_ = passing;
  }
  if (passing) {
    // No rectangle at all: the window takes no pointer anywhere.
    XShapeCombineRectangles(display_, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  } else if (outline_.empty()) {
    XShapeCombineMask(display_, window, ShapeInput, 0, 0, None, ShapeSet);  // the whole window
  } else {
    ApplyInputShape(display_, window, outline_);
  }
  XFlush(display_);
}

bool ClickThrough::CtrlShiftOverWatch(bool& held) {
  held = false;
  Window root = None, child = None;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x,
                     &y, &mask)) {
    return false;
  }
  constexpr unsigned int kCtrlShift = ControlMask | ShiftMask;
  held = (mask & kCtrlShift) == kCtrlShift;
  const PixelRect r = rect_();
  return held && root_x >= r.left && root_x < r.right && root_y >= r.top && root_y < r.bottom;
}

bool ClickThrough::Look() {
  bool held = false;
  const bool taking = CtrlShiftOverWatch(held);
  if (taking != taking_) {
    taking_ = taking;
    Apply();
  }
  return held;
}

void ClickThrough::OnPoll(void* self) {
  auto& me = *static_cast<ClickThrough*>(self);
  if (me.on_) me.LookAgain();
}

}  // namespace tavrik::x11
