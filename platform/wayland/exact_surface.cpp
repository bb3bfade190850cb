#include "platform/wayland/exact_surface.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "skin/pixel_box.h"
#include "viewporter-client-protocol.h"

namespace tavrik::wayland {
namespace {

// The box of the picture into the buffer, transparent where the picture does not reach.
void Write(ShmBuffers::Buffer& buffer, const std::vector<std::uint32_t>& argb, int width,
           int height, const PixelRect& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    std::uint32_t* row = buffer.pixels + static_cast<std::size_t>(y) * buffer.width;
    const int picture_right = y < height ? std::clamp(width, box.left, box.right) : box.left;
    if (picture_right > box.left) {
      std::memcpy(row + box.left, argb.data() + static_cast<std::size_t>(y) * width + box.left,
                  static_cast<std::size_t>(picture_right - box.left) * 4);
    }
    std::fill(row + picture_right, row + box.right, 0u);
  }
}

}  // namespace

ExactSurface::ExactSurface(SurfaceGlobals& globals, wl_surface* parent)
    : globals_(globals), parent_(parent), buffers_(globals.shm) {
  if (!globals.OwnBuffersAt(kScaleDenominator) || parent == nullptr) return;
  surface_ = wl_compositor_create_surface(globals.compositor);
  subsurface_ = wl_subcompositor_get_subsurface(globals.subcompositor, surface_, parent);
  // Desynchronized: a tick's commit shows at once. In sync mode it would wait for the parent's
  // next commit, which GTK makes only when it draws its window, and not drawing that window
  // every second is what this surface is for. A buffer is whole when it is attached, so the
  // screen shows either the last picture or the new one.
  wl_subsurface_set_desync(subsurface_);
  if (globals.viewporter != nullptr) {
    viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
  }
  // The pointer goes through to the window beneath, whose input region is the outline.
  wl_region* nothing = wl_compositor_create_region(globals.compositor);
  wl_surface_set_input_region(surface_, nothing);
  wl_region_destroy(nothing);
}

ExactSurface::~ExactSurface() {
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (subsurface_ != nullptr) wl_subsurface_destroy(subsurface_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
}

void ExactSurface::SetFrame(const ExactFrame& frame) {
  if (viewport_ != nullptr) {
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, frame.layout_width, frame.layout_height);
  } else {
    wl_surface_set_buffer_scale(surface_, std::max(frame.buffer_width / frame.layout_width, 1));
  }
  frame_ = frame;
}

void ExactSurface::Show(const std::vector<std::uint32_t>& argb, int width, int height,
                        const PixelRect& changed, const ExactFrame& frame) {
  if (surface_ == nullptr || frame.buffer_width <= 0 || frame.buffer_height <= 0 ||
      frame.layout_width <= 0 || frame.layout_height <= 0) {
    return;
  }
  const bool new_frame = frame != frame_;
  const PixelRect whole{0, 0, frame.buffer_width, frame.buffer_height};
  unshown_ = Clipped(Union(unshown_, new_frame ? whole : changed), whole.right, whole.bottom);
  if (Empty(unshown_)) return;
  // Held buffers wait for the compositor; another is made, so a tick does not wait for it.
  ShmBuffers::Buffer* buffer = buffers_.Free(frame.buffer_width, frame.buffer_height);
  if (buffer == nullptr) return;
  Write(*buffer, argb, width, height, Union(buffer->stale, unshown_));
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  if (new_frame) SetFrame(frame);
  if (new_frame || !globals_.DamagesBuffers()) {
    wl_surface_damage(surface_, 0, 0, frame.layout_width, frame.layout_height);
  } else {
    // Only the changed box is composited again.
    wl_surface_damage_buffer(surface_, unshown_.left, unshown_.top, unshown_.right - unshown_.left,
                             unshown_.bottom - unshown_.top);
  }
  buffers_.Showing(*buffer, unshown_);
  wl_surface_commit(surface_);
  unshown_ = {};
}

void ExactSurface::Hide() {
  if (surface_ == nullptr) return;
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  frame_ = {};
  unshown_ = {};
}

}  // namespace tavrik::wayland
