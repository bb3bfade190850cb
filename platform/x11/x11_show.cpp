/*
 * Shows a window already prepared, and waits in FLTK's loop for its hiding.
 */
#include "platform/x11/x11_show.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace tavrik::x11 {

void ShowPrepared(Fl_Window& window, const std::function<void(Window)>& before_map) {
  fl_open_display();
  XGrabServer(fl_display);
  window.show();
  before_map(fl_xid(&window));
  XUngrabServer(fl_display);
  // Unflushed, the release could stay in Xlib's buffer while other clients wait.
  XFlush(fl_display);
}

void WaitWhileShown(Fl_Window& window) {
  while (window.shown()) Fl::wait();
}

}  // namespace tavrik::x11
