// Whether Ctrl and Shift are both held, for a click-through watch that has neither the focus
// nor the pointer: told by a low-level keyboard hook at each press and release of either, and,
// while both are held, by a low-level mouse hook at each move of the pointer, so that moving
// onto the watch with the keys already down counts too. Both are hooked only while someone
// listens; every key and move goes on to the next hook untouched.
//
// Wine tells no hook of keys pressed while a program of the X desktop outside Wine has the
// focus; it learns of them only from the pointer's next press on one of its own windows, whose
// event carries the keys (measured with Wine 8.0). Under Wine the mouse hook therefore stays
// on, and after each press of a button the keys are looked at again.
#pragma once

#include "platform/win32/win32_api.h"

#include <functional>

namespace tavrik::win32 {

// What the mouse hook posts to the window it was given after a press of a button: handled once
// the system has taken in that press, and the keys it carried, as a hook runs before it does.
inline constexpr UINT kLookAgainMessage = WM_APP + 8;

class CtrlShiftKeys {
 public:
  CtrlShiftKeys() = default;
  ~CtrlShiftKeys() { Stop(); }
  CtrlShiftKeys(const CtrlShiftKeys&) = delete;
  CtrlShiftKeys& operator=(const CtrlShiftKeys&) = delete;

  // `changed` runs with whether both keys are held and where the pointer is, at every change
  // of the keys and at every move of the pointer while they are held.
  using Changed = std::function<void(bool held, POINT pointer)>;
  void Start(HINSTANCE instance, HWND look_window, Changed changed);
  void Stop();
  // Both held now, as the system's key state says outside a hook.
  static bool HeldNow();

 private:
  static LRESULT CALLBACK OnKey(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK OnPointer(int code, WPARAM message, LPARAM data);
  void Update(bool held, POINT pointer);
  void HookPointer(bool on);

  HINSTANCE instance_ = nullptr;
  HWND look_window_ = nullptr;
  Changed changed_;
  HHOOK key_hook_ = nullptr;
  HHOOK pointer_hook_ = nullptr;  // while both keys are held, and always under Wine
  bool held_ = false;
  bool always_follow_pointer_ = false;  // under Wine
};

}  // namespace tavrik::win32
