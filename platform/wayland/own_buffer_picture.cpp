#include "platform/wayland/own_buffer_picture.h"

#include <glib.h>

#include <utility>

namespace tavrik::wayland {

OwnBufferPicture::OwnBufferPicture(SurfaceGlobals& globals, std::function<void()> show_whole)
    : globals_(globals), show_whole_(std::move(show_whole)) {}

OwnBufferPicture::~OwnBufferPicture() {
  if (show_soon_ != 0) g_source_remove(show_soon_);
}

void OwnBufferPicture::ShowSoon() {
  if (show_soon_ != 0) return;
  show_soon_ = g_idle_add(
      +[](void* self) {
        auto* picture = static_cast<OwnBufferPicture*>(self);
        picture->show_soon_ = 0;
        picture->show_whole_();
        return G_SOURCE_REMOVE;
      },
      this);
}

PixelRect OwnBufferPicture::TakeWaiting(const PixelRect& changed, const PixelRect& whole) {
  if (show_soon_ == 0) return changed;
  g_source_remove(show_soon_);  // what waits is shown now, with the rest
  show_soon_ = 0;
  return whole;
}

void OwnBufferPicture::Show(wl_surface* parent, const std::vector<std::uint32_t>& argb,
                            int width, int height, const PixelRect& changed,
                            const ExactFrame& frame) {
  if (!exact_ || exact_->parent() != parent) {
    exact_.reset();
    exact_ = std::make_unique<ExactSurface>(globals_, parent);
  }
  exact_->Show(argb, width, height, changed, frame);
}

void OwnBufferPicture::Hide() {
  if (exact_) exact_->Hide();
}

}  // namespace tavrik::wayland
