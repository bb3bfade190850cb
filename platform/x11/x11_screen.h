// The screen's resolution.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/platform.h"

namespace tavrik::x11 {

// The desktop's density: Xft.dpi from the resource database when the desktop sets it, the
// same for both axes and every monitor, as X knows only one.
std::optional<double> XftDpi(Display* display);
// Reads Xft.dpi afresh from the root window's resources; true when it changed.
bool ReloadXftDpi(Display* display);
// Xft.dpi, else the screen's height in pixels over its height in millimetres.
double Dpi(Display* display);
// 1440 twips make an inch; the dots per inch are Xft.dpi, else they come from the screen's
// size in millimetres.
double TwipsPerPixelX(Display* display);
double TwipsPerPixelY(Display* display);
// Point sizes of fonts become pixels at the same resolution.
int PointsToPixels(Display* display, double points);
// A length laid out in pixels for 96 dpi, at the screen's density.
int DensityPixels(Display* display, int pixels_at_96_dpi);

// The sizes of the desktop's own small texts (tooltips, dialog labels) and of menu and button
// texts: 12 and 14 pixels at 96 dpi, and more on a denser screen.
inline constexpr double kSmallTextPoints = 9;
inline constexpr double kMenuTextPoints = 10.5;

}  // namespace tavrik::x11
