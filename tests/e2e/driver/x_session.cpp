#include "driver/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <stdexcept>

namespace e2e {
namespace {

// Windows come and go under the test (menus, tooltips); a vanished one is no failure.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::uint32_t ToRgb(unsigned long pixel, const XImage* image) {
  auto channel = [pixel](unsigned long mask) -> std::uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
         channel(image->blue_mask);
}

}  // namespace

XSession::XSession(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display_name);
  XSetErrorHandler(IgnoreErrors);
}

XSession::~XSession() { XCloseDisplay(display_); }

Atom XSession::AtomNamed(const char* name) { return XInternAtom(display_, name, False); }

void XSession::Sync() { XSync(display_, False); }

void XSession::Walk(Window window, std::vector<Window>& out) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    Walk(children[i], out);
  }
  if (children != nullptr) XFree(children);
}

std::vector<Window> XSession::AllWindows() {
  std::vector<Window> windows;
  Walk(root(), windows);
  return windows;
}

std::optional<Window> XSession::FindWindowByTitle(const std::string& title) {
  for (Window w : AllWindows()) {
    if (Title(w) == title) return w;
  }
  return std::nullopt;
}

std::optional<Window> XSession::WaitForWindowByTitle(const std::string& title,
                                                     std::chrono::milliseconds timeout) {
  std::optional<Window> found;
  WaitUntil([&] { return (found = FindWindowByTitle(title)) && Viewable(*found); }, timeout);
  return found && Viewable(*found) ? found : std::nullopt;
}

std::optional<Window> XSession::FindViewableWindow(bool (*title_filter)(const std::string&)) {
  for (Window w : AllWindows()) {
    if (Viewable(w) && title_filter(Title(w))) return w;
  }
  return std::nullopt;
}

std::optional<Window> XSession::FindViewableWindowOfType(const std::string& type_name) {
  for (Window w : AllWindows()) {
    if (!Viewable(w)) continue;
    for (const std::string& type : AtomNames(w, "_NET_WM_WINDOW_TYPE")) {
      if (type == type_name) return w;
    }
  }
  return std::nullopt;
}

std::optional<std::string> XSession::TextProperty(Window window, const char* property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 65536, False, type, &actual,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (actual == type && format == 8) text.emplace(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

std::optional<std::string> XSession::NetWmName(Window window) {
  return TextProperty(window, "_NET_WM_NAME", AtomNamed("UTF8_STRING"));
}

std::optional<std::string> XSession::WmName(Window window) {
  return TextProperty(window, "WM_NAME", XA_STRING);
}

std::string XSession::Title(Window window) {
  if (auto name = NetWmName(window)) return *name;
  return WmName(window).value_or("");
}

std::vector<long> XSession::Cardinals(Window window, const char* property) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 65536, False, AnyPropertyType,
                         &actual, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* items = reinterpret_cast<const long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

std::vector<std::string> XSession::AtomNames(Window window, const char* property) {
  std::vector<std::string> names;
  for (long atom : Cardinals(window, property)) {
    if (char* name = XGetAtomName(display_, static_cast<Atom>(atom))) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

std::optional<FrameExtents> XSession::Frame(Window window) {
  const auto values = Cardinals(window, "_NET_FRAME_EXTENTS");
  if (values.size() != 4) return std::nullopt;
  return FrameExtents{values[0], values[1], values[2], values[3]};
}

Window XSession::ActiveWindow() {
  const auto values = Cardinals(root(), "_NET_ACTIVE_WINDOW");
  return values.empty() ? None : static_cast<Window>(values[0]);
}

void XSession::AskWindowManager(Window window, const char* message, long l0, long l1) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed(message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
}

void XSession::Activate(Window window) {
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2 /* from a pager */, CurrentTime);
}

void XSession::MoveFrame(Window window, int x, int y) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("_NET_MOVERESIZE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = (1L << 8) | (1L << 9) | (2L << 12);  // x and y, from a pager
  event.xclient.data.l[1] = x;
  event.xclient.data.l[2] = y;
  XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
}

std::optional<Rect> XSession::Geometry(Window window) {
  Window root_window = None, child = None;
  int x = 0, y = 0, rx = 0, ry = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, window, &root_window, &x, &y, &w, &h, &border, &depth) ||
      !XTranslateCoordinates(display_, window, root_window, 0, 0, &rx, &ry, &child)) {
    return std::nullopt;
  }
  return Rect{rx, ry, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<Rect> XSession::OuterGeometry(Window window) {
  auto rect = Geometry(window);
  if (!rect) return std::nullopt;
  const FrameExtents f = Frame(window).value_or(FrameExtents{});
  return Rect{rect->x - static_cast<int>(f.left), rect->y - static_cast<int>(f.top),
              rect->width + static_cast<int>(f.left + f.right),
              rect->height + static_cast<int>(f.top + f.bottom)};
}

bool XSession::Viewable(Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Rect> XSession::ShapeRectangles(Window window, ShapeKind kind) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display_, window,
                                          kind == ShapeKind::kBounding ? ShapeBounding : ShapeInput,
                                          &count, &ordering);
  std::vector<Rect> out;
  for (int i = 0; i < count; ++i)
    out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  if (rects != nullptr) XFree(rects);
  return out;
}

std::vector<std::uint32_t> XSession::ScreenPixels(const Rect& area) {
  std::vector<std::uint32_t> pixels;
  XImage* image =
      XGetImage(display_, root(), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) pixels.push_back(ToRgb(XGetPixel(image, x, y), image));
  }
  XDestroyImage(image);
  return pixels;
}

void XSession::MovePointer(int root_x, int root_y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  Sync();
  // A nested Xephyr with Xinerama heads can stop XTest's pointer at the edge of its head;
  // a warp crosses to the other head, with the same motion events.
  Window root = None, child = None;
  int x = 0, y = 0, window_x = 0, window_y = 0;
  unsigned int mask = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &window_x, &window_y,
                &mask);
  if (x == root_x && y == root_y) return;
  XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, root_x, root_y);
  Sync();
}

void XSession::PressButton(unsigned int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  Sync();
}

void XSession::ReleaseButton(unsigned int button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  Sync();
}

void XSession::ReleaseButtonAndMoveOn(unsigned int button, int root_x, int root_y) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  Sync();
}

void XSession::HoldKey(const char* keysym_name) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym_name)), True,
                    CurrentTime);
  Sync();
}

void XSession::LetGoKey(const char* keysym_name) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym_name)), False,
                    CurrentTime);
  Sync();
}

void XSession::PressKeyWith(const char* modifier_keysym_name, const char* keysym_name) {
  const KeyCode modifier = XKeysymToKeycode(display_, XStringToKeysym(modifier_keysym_name));
  XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
  PressKey(keysym_name);
  XTestFakeKeyEvent(display_, modifier, False, CurrentTime);
  Sync();
}

void XSession::SetFullscreen(Window window, bool on) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  event.xclient.data.l[1] = static_cast<long>(AtomNamed("_NET_WM_STATE_FULLSCREEN"));
  event.xclient.data.l[3] = 2;  // from a pager
  XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
}

void XSession::ShowDesktop(bool on) {
  AskWindowManager(root(), "_NET_SHOWING_DESKTOP", on ? 1 : 0, 0);
}

void XSession::RequestClose(Window window) {
  AskWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2 /* from a pager */);
}

void XSession::SendPlace(Window window) {
  Window root_window = None, child = None;
  int x = 0, y = 0, root_x = 0, root_y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, window, &root_window, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(display_, window, root_window, 0, 0, &root_x, &root_y, &child)) {
    return;
  }
  XEvent event{};
  XConfigureEvent& configure = event.xconfigure;
  configure.type = ConfigureNotify;
  configure.display = display_;
  configure.event = window;
  configure.window = window;
  // The outer corner of the border, in root coordinates, as ICCCM asks of window managers.
  configure.x = root_x - static_cast<int>(border);
  configure.y = root_y - static_cast<int>(border);
  configure.width = static_cast<int>(width);
  configure.height = static_cast<int>(height);
  configure.border_width = static_cast<int>(border);
  configure.above = None;
  configure.override_redirect = False;
  XSendEvent(display_, window, False, StructureNotifyMask, &event);
  Sync();
}

void XSession::PressKey(const char* keysym_name) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  Sync();
}

}  // namespace e2e
