// Whether Ctrl and Shift are both held, for a click-through watch that has neither the focus
// nor the pointer: told by a low-level keyboard hook at each press and release of either, and,
// while both are held, by a low-level mouse hook at each move of the pointer, so that moving
// onto the watch with the keys already down counts too. Both are hooked only while someone
// listens; every key and move goes on to the next hook untouched.
#pragma once

#include "platform/win32/win32_api.h"

#include <functional>

namespace tavrik::win32 {

class CtrlShiftKeys {
 public:
  CtrlShiftKeys() = default;
  ~CtrlShiftKeys() { Stop(); }
  CtrlShiftKeys(const CtrlShiftKeys&) = delete;
  CtrlShiftKeys& operator=(const CtrlShiftKeys&) = delete;

  // `changed` runs with whether both keys are held and where the pointer is, at every change
  // of the keys and at every move of the pointer while they are held.
  using Changed = std::function<void(bool held, POINT pointer)>;
  void Start(HINSTANCE instance, Changed changed);
  void Stop();
  // Both held now, as the system's key state says outside a hook.
  static bool HeldNow();

 private:
  static LRESULT CALLBACK OnKey(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK OnPointer(int code, WPARAM message, LPARAM data);
  void Update(bool held, POINT pointer);

  HINSTANCE instance_ = nullptr;
  Changed changed_;
  HHOOK key_hook_ = nullptr;
  HHOOK pointer_hook_ = nullptr;  // only while both keys are held
  bool held_ = false;
};

}  // namespace tavrik::win32
