// The watch's picture in buffers of our own, one buffer pixel to a device pixel at every
// scale: a subsurface of the GTK window, its buffer stretched by a viewport (wp_viewporter)
// over the window's layout size, or at a whole scale without one given that scale. GTK 3
// could only draw a fractional scale at the next whole one for the compositor to shrink,
// blurring it, and at a whole one it makes, fills and reads back a new buffer every frame;
// here a tick writes only the changed box into a buffer the compositor has let go. The GTK
// window itself stays transparent and keeps the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/shm_buffers.h"
#include "platform/wayland/surface_globals.h"

struct wl_subsurface;
struct wl_surface;
struct wp_viewport;

namespace tavrik::wayland {

// The size a picture is shown at: the buffer's in device pixels, over the layout's.
struct ExactFrame {
  int buffer_width = 0, buffer_height = 0;
  int layout_width = 0, layout_height = 0;
  friend bool operator==(const ExactFrame&, const ExactFrame&) = default;
};

// The subsurface showing the picture over its parent's top-left corner.
class ExactSurface {
 public:
  ExactSurface(SurfaceGlobals& globals, wl_surface* parent);
  ~ExactSurface();
  ExactSurface(const ExactSurface&) = delete;
  ExactSurface& operator=(const ExactSurface&) = delete;
  wl_surface* parent() const { return parent_; }

  // argb: width x height premultiplied pixels, drawn at the buffer's top-left, `changed`
  // (in those pixels) new since the last call; the rest of the buffer is transparent.
  void Show(const std::vector<std::uint32_t>& argb, int width, int height, const PixelRect& changed,
            const ExactFrame& frame);
  // Nothing shown until the next Show, which then shows the whole picture.
  void Hide();

 private:
  void SetFrame(const ExactFrame& frame);

  SurfaceGlobals& globals_;
  wl_surface* parent_;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  ShmBuffers buffers_;
  ExactFrame frame_{};   // the one last shown
  PixelRect unshown_{};  // changed in pictures not shown yet, for want of a buffer
};

}  // namespace tavrik::wayland
