#include "platform/x11/x11_shape.h"

#include <X11/extensions/shape.h>

namespace tavrik::x11 {

bool HasShapeExtension(Display* display) {
  int event_base = 0, error_base = 0;
  return XShapeQueryExtension(display, &event_base, &error_base);
}

namespace {

std::vector<XRectangle> XRects(const std::vector<PixelRect>& rects) {
  std::vector<XRectangle> x_rects;
  for (const PixelRect& r : rects) {
    x_rects.push_back({static_cast<short>(r.left), static_cast<short>(r.top),
                       static_cast<unsigned short>(r.right - r.left),
                       static_cast<unsigned short>(r.bottom - r.top)});
  }
  return x_rects;
}

}  // namespace

void ApplyInputShape(Display* display, Window window, const std::vector<PixelRect>& rects) {
  std::vector<XRectangle> x_rects = XRects(rects);
  XShapeCombineRectangles(display, window, ShapeInput, 0, 0, x_rects.data(),
                          static_cast<int>(x_rects.size()), ShapeSet, Unsorted);
}

void ApplyShape(Display* display, Window window, const std::vector<PixelRect>& rects) {
  std::vector<XRectangle> x_rects = XRects(rects);
  for (int kind : {ShapeBounding, ShapeInput}) {
    XShapeCombineRectangles(display, window, kind, 0, 0, x_rects.data(),
                            static_cast<int>(x_rects.size()), ShapeSet, Unsorted);
  }
}

}  // namespace tavrik::x11
