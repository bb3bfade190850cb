#include "platform/x11/x11_error_trap.h"

namespace tavrik::x11 {
namespace {

// Xlib's handler takes no user data, so the trap's state has to live at file scope; only the
// one user-interface thread touches it, and traps do not nest.
thread_local bool error_seen = false;
thread_local unsigned long trap_serial = 0;
thread_local int (*outer_handler)(Display*, XErrorEvent*) = nullptr;

int RecordError(Display* display, XErrorEvent* error) {
  if (error->serial < trap_serial) return outer_handler ? outer_handler(display, error) : 0;
  error_seen = true;
  return 0;
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) {
  error_seen = false;
  trap_serial = NextRequest(display);
  previous_ = XSetErrorHandler(RecordError);
  outer_handler = previous_;
}

ErrorTrap::~ErrorTrap() { XSetErrorHandler(previous_); }

bool ErrorTrap::Failed() { return error_seen; }

}  // namespace tavrik::x11
