#include "platform/x11/x11_error_trap.h"

namespace tavrik::x11 {
namespace {

// Xlib's handler takes no user data, so the flag has to live at file scope; it is only
// touched between XSync calls on the one user-interface thread.
thread_local bool error_seen = false;

int RecordError(Display*, XErrorEvent*) {
  error_seen = true;
  return 0;
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);
  error_seen = false;
  previous_ = XSetErrorHandler(RecordError);
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return error_seen;
}

}  // namespace tavrik::x11
