// Moving the watch with the left button, in place of the system move tracking Windows has.
#pragma once

#include <FL/Fl_Window.H>

namespace tavrik::x11 {

// Follows the pointer until the left button is up, keeping the grab offset; timeouts (the
// clock's ticks) run meanwhile. Returns with the window where it was dropped.
void DragWindow(Fl_Window& window);
// The same done by the window manager (_NET_WM_MOVERESIZE), for a compositor that does not
// keep the pointer's buttons straight while a window moves itself under them; returns once
// the button is up, the window where the window manager left it.
void DragWindowThroughWindowManager(Fl_Window& window);

}  // namespace tavrik::x11
