// The watch's picture straight to its window in one PutImage, where the screen stores pixels
// as the core does (32 bits, 0x00RRGGBB): no conversion, and none of FLTK's drawing state.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <optional>
#include <span>

namespace tavrik::x11 {

class DirectPicture {
 public:
  DirectPicture() = default;
  // A window of another visual than the screen's own, such as one with alpha.
  void UseVisual(const XVisualInfo& visual) { visual_ = visual; }
  ~DirectPicture();
  DirectPicture(const DirectPicture&) = delete;
  DirectPicture& operator=(const DirectPicture&) = delete;

  // Puts the part `area` of a width x height picture into the window, which shows the picture
  // at its top-left corner; false, having sent nothing, when the screen's format differs and
  // the caller must convert.
  bool Put(Window window, std::span<const std::uint32_t> pixels, int width, int height,
           const XRectangle& area);

 private:
  bool Prepare(Window window, int width, int height);
  void Release();

  XImage* image_ = nullptr;  // a header only: its data points at the caller's pixels
  GC gc_ = nullptr;
  Window gc_window_ = 0;
  bool unsupported_ = false;
  std::optional<XVisualInfo> visual_;  // none: FLTK's, the screen's own
};

}  // namespace tavrik::x11
