// Mapping a top-level window with properties the window manager must see at its first look.
#pragma once

#include <X11/Xlib.h>

#include <FL/Fl_Window.H>

#include <functional>

namespace tavrik::x11 {

// FLTK creates and maps the X window in one call. With the server grabbed, the window
// manager cannot read the new window before before_map has set states, hints and shape.
void ShowPrepared(Fl_Window& window, const std::function<void(Window)>& before_map);

// Runs the event loop (timeouts included) until the window is hidden.
void WaitWhileShown(Fl_Window& window);

}  // namespace tavrik::x11
