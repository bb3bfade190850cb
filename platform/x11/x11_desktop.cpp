#include "platform/x11/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "platform/x11/x11_error_trap.h"

namespace tavrik::x11 {

namespace {

// Any other program may set a window's frame extents, to anything up to 2^32 - 1: the edges
// are summed wide and kept where even their differences fit the rectangle's type.
constexpr std::int64_t kFarthestEdge = (std::int64_t{1} << 30) - 1;

std::int32_t Edge(std::int64_t position) {
  return static_cast<std::int32_t>(std::clamp(position, -kFarthestEdge, kFarthestEdge));
}

// CARDINALs: 32 bits without sign, whatever the size of long.
std::int64_t Cardinal(unsigned long value) {
  return static_cast<std::int64_t>(value & 0xFFFFFFFFUL);
}

}  // namespace

Desktop::Desktop(Display* display) : display_(display) {}

Atom Desktop::AtomNamed(const char* name) { return XInternAtom(display_, name, False); }

std::vector<unsigned long> Desktop::CardinalsOf(Window window, const char* property, Atom type) {
  ErrorTrap trap(display_);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 4096, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (actual_type == type && format == 32) {
      // Xlib hands 32-bit items back as longs, whatever the size of long.
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

std::optional<std::string> Desktop::TextOf(Window window, const char* property, Atom type) {
  ErrorTrap trap(display_);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 4096, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (actual_type == type && format == 8) text.emplace(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

Window Desktop::ActiveWindow() {
  const auto values = CardinalsOf(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return values.empty() ? None : static_cast<Window>(values[0]);
}

std::string Desktop::Title(Window window) {
  if (window == None) return {};
  if (auto name = TextOf(window, "_NET_WM_NAME", AtomNamed("UTF8_STRING"))) return *name;
  return TextOf(window, "WM_NAME", XA_STRING).value_or("");
}

std::optional<PixelRect> Desktop::OuterRect(Window window) {
  if (window == None) return std::nullopt;
  Window root = None, child = None;
  int x = 0, y = 0, root_x = 0, root_y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  {
    // Ended before FrameExtents sets a trap of its own: traps do not nest.
    ErrorTrap trap(display_);
    if (!XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display_, window, root, 0, 0, &root_x, &root_y, &child) ||
        trap.Failed()) {
      return std::nullopt;
    }
  }
  const Extents extents = FrameExtents(window).value_or(Extents{});
  return PixelRect{Edge(std::int64_t{root_x} - extents.left),
                   Edge(std::int64_t{root_y} - extents.top),
                   Edge(std::int64_t{root_x} + width + extents.right),
                   Edge(std::int64_t{root_y} + height + extents.bottom)};
}

std::optional<Desktop::Extents> Desktop::FrameExtents(Window window) {
  const auto values = CardinalsOf(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (values.size() != 4) return std::nullopt;
  return Extents{Cardinal(values[0]), Cardinal(values[1]), Cardinal(values[2]),
                 Cardinal(values[3])};
}

std::optional<InvisibleMargins> Desktop::GtkFrameExtents(Window window) {
  const auto values = CardinalsOf(window, "_GTK_FRAME_EXTENTS", XA_CARDINAL);
  if (values.size() != 4) return std::nullopt;
  return InvisibleMargins{Cardinal(values[0]), Cardinal(values[1]), Cardinal(values[2]),
                          Cardinal(values[3])};
}

std::vector<Window> Desktop::ClientWindows() {
  const auto values = CardinalsOf(DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW);
  return {values.begin(), values.end()};
}

void Desktop::Activate(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: a pager, which window managers always obey
  event.xclient.data.l[1] = CurrentTime;
  event.xclient.data.l[2] = static_cast<long>(ActiveWindow());
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

void Desktop::AddStates(Window window, const std::vector<const char*>& state_names) {
  constexpr long kAdd = 1;  // _NET_WM_STATE_ADD
  ChangeStates(window, kAdd, state_names);
}

void Desktop::RemoveStates(Window window, const std::vector<const char*>& state_names) {
  constexpr long kRemove = 0;  // _NET_WM_STATE_REMOVE
  ChangeStates(window, kRemove, state_names);
}

void Desktop::ChangeStates(Window window, long action, const std::vector<const char*>& state_names) {
  constexpr long kNormalApplication = 1;                     // the request's source
  for (std::size_t i = 0; i < state_names.size(); i += 2) {  // two states a message
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomNamed("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = static_cast<long>(AtomNamed(state_names[i]));
    event.xclient.data.l[2] =
        i + 1 < state_names.size() ? static_cast<long>(AtomNamed(state_names[i + 1])) : 0;
    event.xclient.data.l[3] = kNormalApplication;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  XFlush(display_);
}

bool Desktop::HasState(Window window, const char* state_name) {
  if (window == None) return false;
  const auto states = CardinalsOf(window, "_NET_WM_STATE", XA_ATOM);
  const Atom wanted = AtomNamed(state_name);
  return std::find(states.begin(), states.end(), wanted) != states.end();
}

void Desktop::SetOpacity(Window window, std::optional<std::uint32_t> opacity) {
  const Atom property = AtomNamed("_NET_WM_WINDOW_OPACITY");
  if (!opacity) {
    XDeleteProperty(display_, window, property);
    return;
  }
  unsigned long value = *opacity;  // a CARDINAL travels as a long through Xlib
  XChangeProperty(display_, window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

void Desktop::SetInitialStates(Window window, const std::vector<const char*>& state_names) {
  std::vector<Atom> states;
  for (const char* name : state_names) states.push_back(AtomNamed(name));
  XChangeProperty(display_, window, AtomNamed("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void Desktop::SetWindowType(Window window, const char* type_name) {
  Atom type = AtomNamed(type_name);
  XChangeProperty(display_, window, AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
}

void Desktop::SetNames(Window window, const std::string& title, const std::string& wm_class) {
  XStoreName(display_, window, title.c_str());
  XChangeProperty(display_, window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  std::string name = wm_class, class_name = wm_class;
  XClassHint hint{name.data(), class_name.data()};
  XSetClassHint(display_, window, &hint);
}

void Desktop::SetIcon(Window window, const IconImage& icon) {
  if (icon.width <= 0 || icon.height <= 0) return;
  std::vector<unsigned long> data{static_cast<unsigned long>(icon.width),
                                  static_cast<unsigned long>(icon.height)};
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    const bool clear = i < icon.transparent.size() && icon.transparent[i];
    data.push_back(clear ? 0 : (0xFF000000UL | (icon.pixels[i] & 0xFFFFFFUL)));
  }
  XChangeProperty(display_, window, AtomNamed("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void Desktop::SetMotifHints(Window window, unsigned long functions, unsigned long decorations) {
  constexpr unsigned long kFunctionsFlag = 1, kDecorationsFlag = 2;
  unsigned long hints[5] = {kFunctionsFlag | kDecorationsFlag, functions, decorations, 0, 0};
  Atom motif = AtomNamed("_MOTIF_WM_HINTS");
  XChangeProperty(display_, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace tavrik::x11
