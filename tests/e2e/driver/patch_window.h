// An unmanaged X window of one colour at a fixed place: a backdrop that every compositor
// shows where it asks, and a witness of the pointer events that reach it there.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "driver/x_session.h"

namespace e2e {

class PatchWindow {
 public:
  // `colour` is 0x00RRGGBB, the pixel format of the 24-bit TrueColor roots the rigs give.
  PatchWindow(XSession& session, const Rect& area, std::uint32_t colour);
  ~PatchWindow();
  PatchWindow(const PatchWindow&) = delete;
  PatchWindow& operator=(const PatchWindow&) = delete;

  // Waits for the next event of that type (MotionNotify, ButtonPress, ButtonRelease).
  std::optional<XEvent> Next(int type);

 private:
  XSession& session_;
  Window window_;
};

}  // namespace e2e
