#include "platform/win32/win32_screen.h"

#include "platform/win32/win32_api.h"

namespace tavrik::win32 {

ScreenDpi GetScreenDpi() {
  // The screen DC reports the system DPI, the one the watch's twips were designed against.
  HDC screen = GetDC(nullptr);
  ScreenDpi dpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace tavrik::win32
