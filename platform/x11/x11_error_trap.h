// Swallows the X errors of a few requests on windows that may vanish at any moment
// (another program's window can be destroyed between two calls).
#pragma once

#include <X11/Xlib.h>

namespace tavrik::x11 {

// For requests that wait for their reply: Xlib hands such a request's error to the handler
// before the call returns, so the trap needs no round trip of its own. Errors of requests
// sent before the trap still reach the handler that was there before.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Whether any request made since the trap was set failed.
  bool Failed();

 private:
  int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace tavrik::x11
