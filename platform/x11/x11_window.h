// The watch window: shows the composed picture and hands its mouse events to the core.
#pragma once

#include <FL/Fl_Window.H>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_compositing.h"
#include "platform/x11/x11_put_image.h"
#include "platform/x11/x11_tooltip.h"

namespace tavrik::x11 {

// Single-buffered: every repaint is one whole picture in one request, which cannot flicker,
// so a back buffer and its swap would only cost. A new picture goes out at once, without a
// round of FLTK's drawing; FLTK's draw() only answers exposures.
class ClockWindow : public Fl_Window {
 public:
  ClockWindow(ClockEvents& events, HoverTip& tip);

  // Each pixel of the picture as a factor x factor block.
  void SetPicture(const PixelImage& picture, int factor);
  // Every position the core sets is meant, even the first, so the window manager must keep it.
  void KeepPosition() { force_position(1); }
  // Before the first showing: drawn through a visual with alpha, every pixel outside the
  // outline clear, for a compositing manager that may not cut the window to its SHAPE.
  void UseArgbVisual(const ArgbVisual& visual);
  // The outline in window pixels, which the clear pixels keep to.
  void SetOutline(const std::vector<PixelRect>& rects);
  // With an alpha visual: the alpha of every pixel inside the outline, percent of opaque.
  void SetOpacity(int percent);
  // Called after each change of place, whoever made it: a drag, the program, or the window
  // manager, whose configure events FLTK hands on as resizes.
  void OnMoved(std::function<void()> moved) { moved_ = std::move(moved); }

  void show() override;
  void resize(int x, int y, int w, int h) override;
  int handle(int event) override;
  void draw() override;

 private:
  ClockEvents& events_;
  HoverTip& tip_;
  // Paints the picture; false when there is none yet.
  bool PutPicture();
  // The pixels that go to the window: the picture, or with an alpha visual the picture with
  // its alpha, at the watch's opacity inside the outline and clear outside.
  const std::vector<std::uint32_t>& Shown() const {
    return argb_ ? argb_pixels_ : shown_.pixels;
  }
  void UpdateArgbPixels();

  PixelImage shown_;  // the picture as shown, zoom included
  PixelImage next_;   // the next one, made beside it and swapped in
  std::vector<unsigned char> rgb_;     // for screens whose format needs FLTK's conversion
  DirectPicture direct_;
  std::optional<ArgbVisual> argb_;
  std::vector<std::uint32_t> argb_pixels_;
  std::vector<PixelRect> outline_;
  int opacity_ = 100;
  std::function<void()> moved_;
};

}  // namespace tavrik::x11
