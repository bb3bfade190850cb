// The primary display's size and resolution.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/platform.h"

namespace tavrik::x11 {

PixelSize PrimaryScreenSize();
// The desktop's density: Xft.dpi from the resource database when the desktop sets it, the
// same for both axes and every monitor, as X knows only one.
std::optional<double> XftDpi(Display* display);
// Xft.dpi, else the screen's height in pixels over its height in millimetres.
double Dpi(Display* display);
// 1440 twips make an inch; the dots per inch are Xft.dpi, else they come from the screen's
// size in millimetres.
double TwipsPerPixelX(Display* display);
double TwipsPerPixelY(Display* display);
// Point sizes of fonts become pixels at the same resolution.
int PointsToPixels(Display* display, double points);

}  // namespace tavrik::x11
