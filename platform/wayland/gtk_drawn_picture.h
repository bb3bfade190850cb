// The watch's picture as GTK draws it, where no buffers of our own can show it: a cairo image
// over the window's own ARGB pixels, painted at the output's whole scale when GTK draws the
// window, and queued for drawing only where a tick changed it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace tavrik::wayland {

class GtkDrawnPicture {
 public:
  GtkDrawnPicture() = default;
  ~GtkDrawnPicture();
  GtkDrawnPicture(const GtkDrawnPicture&) = delete;
  GtkDrawnPicture& operator=(const GtkDrawnPicture&) = delete;

  // Before the pixels are written again: cairo may still hold a copy of them.
  void WillWrite(int width, int height);
  // The pixels (width x height, kept by the caller until the next call) were written, `changed`
  // of them anew: that part of `window` is drawn again at the whole scale.
  void Written(GtkWidget* window, std::vector<std::uint32_t>& argb, int width, int height,
               int scale, const PixelRect& changed);
  // Paints the picture, or nothing at all where it is not to be seen.
  void Paint(cairo_t* cr, bool seen) const;

 private:
  bool SameSize(int width, int height) const;

  cairo_surface_t* surface_ = nullptr;
  cairo_pattern_t* pattern_ = nullptr;  // draws surface_, kept so a frame makes none
};

}  // namespace tavrik::wayland
