// The watch's picture in buffers of our own (ExactSurface), a subsurface of the window's
// surface: made for the surface GTK gives the window, let go with it, and shown either at once
// with a tick's changed box or, after a change of size, zoom or outline, whole once the work
// at hand is done, so the compositor sees only the last of them as GTK's frame clock would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/exact_surface.h"

struct wl_surface;

namespace tavrik::wayland {

class OwnBufferPicture {
 public:
  // show_whole: shows the whole picture, when the showing ShowSoon asked for is due.
  OwnBufferPicture(SurfaceGlobals& globals, std::function<void()> show_whole);
  ~OwnBufferPicture();
  OwnBufferPicture(const OwnBufferPicture&) = delete;
  OwnBufferPicture& operator=(const OwnBufferPicture&) = delete;

  void ShowSoon();
  // What a showing now must cover: `changed`, or the whole picture when one was waiting, which
  // it then replaces.
  PixelRect TakeWaiting(const PixelRect& changed, const PixelRect& whole);
  // Shows the premultiplied pixels over `parent`, `changed` of them new since the last time.
  void Show(wl_surface* parent, const std::vector<std::uint32_t>& argb, int width, int height,
            const PixelRect& changed, const ExactFrame& frame);
  // Nothing shown until the next Show, the subsurface kept.
  void Hide();
  // The window's surface is going: the subsurface goes first.
  void Forget() { exact_.reset(); }

 private:
  SurfaceGlobals& globals_;
  std::function<void()> show_whole_;
  std::unique_ptr<ExactSurface> exact_;
  unsigned show_soon_ = 0;  // the idle source of ShowSoon
};

}  // namespace tavrik::wayland
