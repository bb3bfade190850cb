// What the display does with a window's pixels and place: whether a compositing manager
// blends windows (always so under Xwayland), and whether the window manager keeps a window
// where it asks to be.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace tavrik::x11 {

// A compositing manager owns the _NET_WM_CM_S<screen> selection.
bool CompositingManagerRuns(Display* display);

// The X server is Xwayland: the Wayland compositor shows each window's buffer, a 32-bit
// window's blended by its alpha, for as long as the server lives. Xwayland 24.1 has the
// XWAYLAND extension; 22.1 has none, but names its RandR outputs XWAYLAND0, XWAYLAND1...
bool DisplayIsXwayland(Display* display);

// A 32-bit TrueColor visual whose fourth byte is alpha, and a colormap for it: through it a
// compositing manager shows what lies behind the window wherever its pixels are clear.
struct ArgbVisual {
  XVisualInfo info;
  Colormap colormap;
};
std::optional<ArgbVisual> FindArgbVisual(Display* display);

// wlroots' window manager for Xwayland (sway's) centres every window it frames, whatever the
// window asks, and enlarges a small one to its floating minimum (75 x 50 by default); only an
// unmanaged window stays where it is put, at its own size.
bool WindowManagerCentresWindows(Display* display);

}  // namespace tavrik::x11
