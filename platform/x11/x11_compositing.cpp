#include "platform/x11/x11_compositing.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <string>
#include <string_view>

#include "platform/x11/x11_error_trap.h"

namespace tavrik::x11 {
namespace {

Window WindowProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && format == 32 && count == 1) value = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return value;
}

std::string Utf8Property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

}  // namespace

bool CompositingManagerRuns(Display* display) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

bool DisplayIsXwayland(Display* display) {
  int opcode = 0, first_event = 0, first_error = 0;
  if (XQueryExtension(display, "XWAYLAND", &opcode, &first_event, &first_error)) return true;
  if (!XRRQueryExtension(display, &first_event, &first_error)) return false;
  XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (screen == nullptr) return false;
  bool named = false;
  for (int i = 0; i < screen->noutput && !named; ++i) {
    if (XRROutputInfo* output = XRRGetOutputInfo(display, screen, screen->outputs[i])) {
      named = std::string_view(output->name, output->nameLen).starts_with("XWAYLAND");
      XRRFreeOutputInfo(output);
    }
  }
  XRRFreeScreenResources(screen);
  return named;
}

std::optional<ArgbVisual> FindArgbVisual(Display* display) {
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(display);
  wanted.depth = 32;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask,
                                      &wanted, &count);
  std::optional<ArgbVisual> argb;
  for (int i = 0; i < count && !argb; ++i) {
    const XVisualInfo& v = found[i];
    if (v.red_mask == 0xFF0000 && v.green_mask == 0xFF00 && v.blue_mask == 0xFF) {
      argb = ArgbVisual{
          v, XCreateColormap(display, RootWindow(display, v.screen), v.visual, AllocNone)};
    }
  }
  if (found != nullptr) XFree(found);
  return argb;
}

bool WindowManagerCentresWindows(Display* display) {
  const Atom check_atom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  ErrorTrap trap(display);  // the check window may be gone with its window manager
  const Window check = WindowProperty(display, DefaultRootWindow(display), check_atom);
  if (check == None || WindowProperty(display, check, check_atom) != check) return false;
  return Utf8Property(display, check, "_NET_WM_NAME") == "wlroots wm";
}

}  // namespace tavrik::x11
