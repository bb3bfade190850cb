// Dots per inch of the screen, the base of every twips-to-pixels conversion.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_api.h"

namespace tavrik::win32 {

struct ScreenDpi {
  int x = 96;
  int y = 96;
};

ScreenDpi GetScreenDpi();

// Dots per inch of the monitor that holds the window (per-monitor awareness); the system's
// where Windows predates per-monitor DPI.
int WindowDpi(HWND window);

inline double TwipsPerPixel(int dpi) { return kTwipsPerInch / dpi; }

}  // namespace tavrik::win32
