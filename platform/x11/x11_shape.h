// The clock window's outline: region data turned into an X SHAPE of rectangles.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/platform.h"

namespace tavrik::x11 {

bool HasShapeExtension(Display* display);
// Both what is drawn and what receives the pointer, so clicks outside fall through.
void ApplyShape(Display* display, Window window, const std::vector<PixelRect>& rects);
// What receives the pointer only.
void ApplyInputShape(Display* display, Window window, const std::vector<PixelRect>& rects);

}  // namespace tavrik::x11
