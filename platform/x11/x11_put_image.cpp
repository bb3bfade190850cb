/*
 * Put borrows the caller's pixels for a single XPutImage, through an image header and a GC that
 * Prepare keeps between calls. Both are rebuilt when the size or the window changes, so repeated
 * pictures of one size allocate nothing. A pixel format that doesn't match sets unsupported_, and
 * later calls return false at once.
 */
#include "platform/x11/x11_put_image.h"

#include <FL/x.H>

#include <bit>

namespace tavrik::x11 {

DirectPicture::~DirectPicture() { Release(); }

void DirectPicture::Release() {
  if (image_ != nullptr) {
    image_->data = nullptr;  // the pixels belong to the caller
    XDestroyImage(image_);
    image_ = nullptr;
  }
  if (gc_ != nullptr && fl_display != nullptr) XFreeGC(fl_display, gc_);
  gc_ = nullptr;
  gc_window_ = 0;
}

bool DirectPicture::Prepare(Window window, int width, int height) {
  if (image_ != nullptr && image_->width == width && image_->height == height &&
      gc_window_ == window) {
    return true;
  }
  Release();
  const XVisualInfo& info = visual_ ? *visual_ : *fl_visual;
  Visual* visual = info.visual;
  image_ = XCreateImage(fl_display, visual, info.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  // Depth alone doesn't settle the layout: a 24-bit visual may be stored in 24 or 32 bits per
  // pixel, which only the created image tells.
  if (image_ == nullptr || image_->bits_per_pixel != 32 || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
    unsupported_ = true;
    Release();
    return false;
  }
  // The pixels are in this machine's byte order; Xlib swaps them for a server of the other.
  image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  gc_ = XCreateGC(fl_display, window, 0, nullptr);
  gc_window_ = window;
  return true;
}

bool DirectPicture::Put(Window window, std::span<const std::uint32_t> pixels, int width, int height,
                        const XRectangle& area) {
  if (unsupported_ || width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * height || !Prepare(window, width, height)) {
    return false;
  }
  image_->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.data()));
  // The same x and y serve as source and destination, so a part lands where it belongs in the
  // whole picture.
  XPutImage(fl_display, window, gc_, image_, area.x, area.y, area.x, area.y, area.width,
            area.height);
  image_->data = nullptr;
  return true;
}

}  // namespace tavrik::x11
