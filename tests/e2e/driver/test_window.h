// A plain top-level window of the test's own: something for other programs to follow,
// cover or click through to, and a witness of the presses that reach it.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "driver/x_session.h"

namespace e2e {

class TestWindow {
 public:
  // Mapped at the given client position (the frame goes around it) and managed by the
  // window manager before the constructor returns.
  TestWindow(XSession& session, const std::string& title, const Rect& client);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Window id() const { return window_; }
  // True once a button press has arrived since the last call that returned true.
  bool TakeButtonPress();

 private:
  XSession& session_;
  Window window_;
};

}  // namespace e2e
