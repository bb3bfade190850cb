// Swallows the X errors of a few requests on windows that may vanish at any moment
// (another program's window can be destroyed between two calls).
#pragma once

#include <X11/Xlib.h>

namespace tavrik::x11 {

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the requests sent so far and tells whether any of them failed.
  bool Failed();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace tavrik::x11
