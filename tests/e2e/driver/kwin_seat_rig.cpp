#include "driver/kwin_seat_rig.h"

#include <X11/Xlib.h>

namespace e2e {

void KWinSeatRig::TakeSeat(const std::string& x_display, int width, int height) {
  keeper_ = XOpenDisplay(x_display.c_str());
  if (keeper_ == nullptr) throw CompositorUnavailable("KWin's Xwayland lets no one in");
  try {
    pointer_ = std::make_unique<WaylandPointer>(WaylandSocketPath(),
                                                PointerProtocol::kKdeFakeInput, width, height);
  } catch (...) {
    LeaveSeat();  // while KWin still runs, which the rig's own members stop before our end
    throw;
  }
}

void KWinSeatRig::LeaveSeat() {
  pointer_.reset();
  if (keeper_ != nullptr) XCloseDisplay(keeper_);
  keeper_ = nullptr;
}

}  // namespace e2e
