// Moving the watch with the left button, in place of the system move tracking Windows has.
#pragma once

#include <FL/Fl_Window.H>

namespace tavrik::x11 {

// Follows the pointer until the left button is up, keeping the grab offset; timeouts (the
// clock's ticks) run meanwhile. Returns with the window where it was dropped.
void DragWindow(Fl_Window& window);

}  // namespace tavrik::x11
