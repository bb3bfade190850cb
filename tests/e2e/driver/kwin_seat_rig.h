// What both KWin rigs drive KWin through once it is up: a connection that holds its Xwayland
// open for the rig's life (KWin starts Xwayland on demand and ends it with its last client),
// and KDE's fake input for the pointer and the keys.
#pragma once

#include <memory>
#include <string>

#include "driver/compositor.h"
#include "driver/wayland_pointer.h"

typedef struct _XDisplay Display;

namespace e2e {

class KWinSeatRig : public Compositor {
 public:
  void MovePointer(int x, int y) override { pointer_->MoveTo(x, y); }
  void PressButton(unsigned int button) override { pointer_->Button(button, true); }
  void ReleaseButton(unsigned int button) override { pointer_->Button(button, false); }
  void PressKey(unsigned int key) override { pointer_->Key(key, true); }
  void ReleaseKey(unsigned int key) override { pointer_->Key(key, false); }

 protected:
  KWinSeatRig() : Compositor(CompositorKind::kKWin) {}
  ~KWinSeatRig() override { LeaveSeat(); }

  // Connects to KWin's Xwayland at x_display, then takes the fake input for an output of
  // width × height; throws CompositorUnavailable where Xwayland lets no one in.
  void TakeSeat(const std::string& x_display, int width, int height);
  // Before KWin is stopped, so that neither connection outlives it.
  void LeaveSeat();
  Display* keeper() const { return keeper_; }

 private:
  Display* keeper_ = nullptr;
  std::unique_ptr<WaylandPointer> pointer_;
};

}  // namespace e2e
