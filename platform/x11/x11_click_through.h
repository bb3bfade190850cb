// Click-through on X11: the watch's input shape is emptied, so every press goes to the window
// beneath it. The X server tells anyone of key presses (XInput 2's raw events) and the
// keyboard's modifiers with the pointer's place, so while Ctrl+Shift are held with the
// pointer over the watch it takes the pointer again, and its Shift-menu can turn
// click-through off.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace tavrik::x11 {

class ClickThrough {
 public:
  // window: the watch's X window, none before it exists; rect: where the watch is on screen.
  ClickThrough(Display* display, std::function<Window()> window, std::function<PixelRect()> rect);
  ~ClickThrough();
  ClickThrough(const ClickThrough&) = delete;
  ClickThrough& operator=(const ClickThrough&) = delete;

  void Enable(bool on);
  bool Enabled() const { return on_; }
  // The outline that takes the pointer while click-through is off or Ctrl+Shift are held.
  void SetOutline(const std::vector<PixelRect>& outline);
  // Sets the input shape to what is wanted now; after the window's shape is set anew.
  void Apply();
  // Looks at the keys and the pointer now, and goes on looking while Ctrl+Shift are held:
  // after a menu, inside whose grab the keys may have been let go.
  void LookAgain();

 private:
  static void OnPoll(void* self);
  static int OnSystemEvent(void* event, void* self);
  // Whether Ctrl+Shift are held (into held) with the pointer over the watch.
  bool CtrlShiftOverWatch(bool& held);
  // Takes or lets go of the pointer as the keys and the pointer say; true while both keys
  // are held.
  bool Look();
  void HearRawKeys(bool on);
  std::vector<Window> Frames(Window window);

  Display* display_;
  std::function<Window()> window_;
  std::function<PixelRect()> rect_;
  std::vector<PixelRect> outline_;
  bool on_ = false;
  bool taking_ = false;  // Ctrl+Shift held over the watch
  bool frames_emptied_ = false;
  bool raw_keys_ = false;  // the server tells of every key (XInput 2)
  int xi_opcode_ = 0;
};

}  // namespace tavrik::x11
