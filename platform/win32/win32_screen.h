// Dots per inch of the screen, the base of every twips-to-pixels conversion.
#pragma once

namespace tavrik::win32 {

struct ScreenDpi {
  int x = 96;
  int y = 96;
};

ScreenDpi GetScreenDpi();

// 1440 twips make an inch.
inline double TwipsPerPixel(int dpi) { return 1440.0 / dpi; }

}  // namespace tavrik::win32
