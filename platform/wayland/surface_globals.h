// The compositor's globals that the watch's own buffers need, bound once from GDK's
// connection, and the scale the compositor would like a surface drawn at where it says.
#pragma once

#include <cstdint>
#include <functional>

#include "skin/scale.h"  // wp_fractional_scale_v1 counts in 120ths

struct wl_compositor;
struct wl_display;
struct wl_proxy;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_surface;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewporter;

namespace tavrik::wayland {

class SurfaceGlobals {
 public:
  explicit SurfaceGlobals(wl_display* display);
  ~SurfaceGlobals();
  SurfaceGlobals(const SurfaceGlobals&) = delete;
  SurfaceGlobals& operator=(const SurfaceGlobals&) = delete;

  // Whether a buffer of our own can show the picture at that scale (in 120ths): a subsurface
  // of shared memory, stretched by a viewport, or at a whole scale by the buffer's own scale
  // where there is no viewporter.
  bool OwnBuffersAt(int scale120) const;
  // Whether the compositor tells a fractional scale that own buffers can then draw exactly
  // (KWin does; sway 1.7 has no fractional scale).
  bool FractionalScaleOffered() const;
  // Whether damage may be given in buffer pixels (wl_surface version 4).
  bool DamagesBuffers() const { return compositor_version_ >= 4; }

  // Binds the global if it is one of these and none is bound yet; returns what it bound.
  wl_proxy* Offer(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractional_scale = nullptr;

 private:
  std::uint32_t compositor_version_ = 0;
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

}  // namespace tavrik::wayland
