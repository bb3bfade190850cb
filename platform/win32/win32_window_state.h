// The object a window procedure works for: handed over in CreateWindowEx's last argument and
// kept in the window's user data, so no window state lives in globals.
#pragma once

#include "platform/win32/win32_api.h"

namespace tavrik::win32 {

// Null for the few messages that come before WM_NCCREATE has stored the object.
template <class State>
State* WindowState(HWND hwnd, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace tavrik::win32
