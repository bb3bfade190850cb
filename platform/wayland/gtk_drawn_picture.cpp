#include "platform/wayland/gtk_drawn_picture.h"

#include <gtk/gtk.h>

#include "skin/pixel_box.h"
#include "skin/scale.h"

namespace tavrik::wayland {

GtkDrawnPicture::~GtkDrawnPicture() {
  if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

bool GtkDrawnPicture::SameSize(int width, int height) const {
  return surface_ != nullptr && cairo_image_surface_get_width(surface_) == width &&
         cairo_image_surface_get_height(surface_) == height;
}

void GtkDrawnPicture::WillWrite(int width, int height) {
  if (SameSize(width, height)) cairo_surface_flush(surface_);
}

void GtkDrawnPicture::Written(GtkWidget* window, std::vector<std::uint32_t>& argb, int width,
                              int height, int scale, const PixelRect& changed) {
  if (SameSize(width, height)) {
    cairo_surface_mark_dirty(surface_);  // the same memory, which the surface draws from
  } else {
    if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    pattern_ = cairo_pattern_create_for_surface(surface_);
    cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
  }
  cairo_surface_set_device_scale(surface_, scale, scale);
  if (Empty(changed)) return;
  const int left = FloorDivide(changed.left, scale), top = FloorDivide(changed.top, scale);
  gtk_widget_queue_draw_area(window, left, top, CeilDivide(changed.right, scale) - left,
                             CeilDivide(changed.bottom, scale) - top);
}

void GtkDrawnPicture::Paint(cairo_t* cr, bool seen) const {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (surface_ == nullptr || !seen) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  } else {
    cairo_set_source(cr, pattern_);
  }
  cairo_paint(cr);
}

}  // namespace tavrik::wayland
