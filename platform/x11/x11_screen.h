// The primary display's size and resolution.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace tavrik::x11 {

PixelSize PrimaryScreenSize();
// 1440 twips make an inch; the dots per inch come from the screen's size in millimetres.
double TwipsPerPixelX(Display* display);
double TwipsPerPixelY(Display* display);
// Point sizes of fonts become pixels at the same resolution.
int PointsToPixels(Display* display, double points);

}  // namespace tavrik::x11
