#include "platform/win32/win32_screen.h"

#include "platform/win32/win32_api.h"

namespace tavrik::win32 {

ScreenDpi GetScreenDpi() {
  // The screen DC reports the system DPI, the one the watch's twips were designed against.
  // Windows keeps it for the whole session (a new one takes signing in again), so one look
  // serves every tick that turns twips into pixels.
  static const ScreenDpi dpi = [] {
    HDC screen = GetDC(nullptr);
    const ScreenDpi found{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return found;
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  // Looked up at run time: Windows before 10 (1607) has no GetDpiForWindow.
  using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr && window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(window)) return static_cast<int>(dpi);
  }
  return GetScreenDpi().y;
}

}  // namespace tavrik::win32
