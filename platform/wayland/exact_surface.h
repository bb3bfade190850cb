// A picture shown pixel for pixel on an output of fractional scale, which GTK 3 can only draw at
// the next whole scale for the compositor to shrink, blurring it. The compositor tells a
// surface the scale it would like (wp_fractional_scale_v1, in 120ths); a subsurface of the
// GTK window then shows a buffer of exactly that many device pixels, stretched by a viewport
// (wp_viewporter) over the window's layout size, so each buffer pixel lands on one device
// pixel. The GTK window itself stays transparent and keeps the pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wp_viewporter;

namespace tavrik::wayland {

inline constexpr int kScaleDenominator = 120;  // wp_fractional_scale_v1 counts in 120ths

// The smallest layout length at least `device` device pixels long on an output of that scale
// whose device length is whole, so the buffer maps onto device pixels one to one.
int ExactLayoutLength(int device, int scale120);
// That layout length's device pixels, rounded.
int DeviceLength(int layout, int scale120);

// The compositor's globals that exact pictures need, bound once from GDK's connection.
class SurfaceGlobals {
 public:
  explicit SurfaceGlobals(wl_display* display);
  ~SurfaceGlobals();
  SurfaceGlobals(const SurfaceGlobals&) = delete;
  SurfaceGlobals& operator=(const SurfaceGlobals&) = delete;

  // Whether the compositor offers all of them (KWin does; sway 1.7 has no fractional scale).
  bool Offered() const;

  void Offer(wl_registry* registry, std::uint32_t name, const char* interface,
             std::uint32_t version);
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractional_scale = nullptr;

 private:
  wl_registry* registry_ = nullptr;
};

// The scale the compositor would like a surface drawn at, in 120ths, as it tells it.
class PreferredScale {
 public:
  PreferredScale(SurfaceGlobals& globals, wl_surface* surface, std::function<void(int)> changed);
  ~PreferredScale();
  PreferredScale(const PreferredScale&) = delete;
  PreferredScale& operator=(const PreferredScale&) = delete;
  wl_surface* surface() const { return surface_; }

 private:
  wl_surface* surface_;
  wp_fractional_scale_v1* object_ = nullptr;
  std::function<void(int)> changed_;
};

// The subsurface showing the picture over its parent's top-left corner.
class ExactSurface {
 public:
  ExactSurface(SurfaceGlobals& globals, wl_surface* parent);
  ~ExactSurface();
  ExactSurface(const ExactSurface&) = delete;
  ExactSurface& operator=(const ExactSurface&) = delete;
  wl_surface* parent() const { return parent_; }

  // argb: width x height premultiplied pixels, drawn at the buffer's top-left; the buffer of
  // buffer_width x buffer_height device pixels covers layout_width x layout_height.
  void Show(const std::vector<std::uint32_t>& argb, int width, int height, int buffer_width,
            int buffer_height, int layout_width, int layout_height);

 private:
  struct Buffer;
  Buffer* FreeBuffer(int width, int height);

  SurfaceGlobals& globals_;
  wl_surface* parent_;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace tavrik::wayland
