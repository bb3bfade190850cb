#include "platform/wayland/surface_globals.h"

#include <wayland-client.h>

#include <algorithm>
#include <string_view>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/wayland_connection.h"
#include "viewporter-client-protocol.h"

namespace tavrik::wayland {

SurfaceGlobals::SurfaceGlobals(wl_display* display) {
  BindGlobalsOnce(display, [this](wl_registry* registry, std::uint32_t name,
                                  const char* interface, std::uint32_t version) {
    return Offer(registry, name, interface, version);
  });
}

SurfaceGlobals::~SurfaceGlobals() {
  if (fractional_scale != nullptr) wp_fractional_scale_manager_v1_destroy(fractional_scale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
}

bool SurfaceGlobals::OwnBuffersAt(int scale120) const {
  if (compositor == nullptr || subcompositor == nullptr || shm == nullptr) return false;
  return viewporter != nullptr || WholeScale(scale120);
}

bool SurfaceGlobals::FractionalScaleOffered() const {
  return OwnBuffersAt(kScaleDenominator) && viewporter != nullptr && fractional_scale != nullptr;
}

wl_proxy* SurfaceGlobals::Offer(wl_registry* registry, std::uint32_t name,
                                const char* interface, std::uint32_t version) {
  const std::string_view offered = interface;
  auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
    return wl_registry_bind(registry, name, wanted, std::min(version, highest));
  };
  void* bound = nullptr;
  if (offered == wl_compositor_interface.name && compositor == nullptr) {
    compositor_version_ = std::min(version, 4u);
    bound = compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (offered == wl_subcompositor_interface.name && subcompositor == nullptr) {
    bound = subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (offered == wl_shm_interface.name && shm == nullptr) {
    bound = shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (offered == wp_viewporter_interface.name && viewporter == nullptr) {
    bound = viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (offered == wp_fractional_scale_manager_v1_interface.name &&
             fractional_scale == nullptr) {
    bound = fractional_scale = static_cast<wp_fractional_scale_manager_v1*>(
        bind(&wp_fractional_scale_manager_v1_interface, 1));
  }
  return static_cast<wl_proxy*>(bound);
}

PreferredScale::PreferredScale(SurfaceGlobals& globals, wl_surface* surface,
                               std::function<void(int)> changed)
    : surface_(surface), changed_(std::move(changed)) {
  if (globals.fractional_scale == nullptr || surface == nullptr) return;
  static const wp_fractional_scale_v1_listener listener{
      +[](void* self, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* preferred = static_cast<PreferredScale*>(self);
        if (preferred->changed_) preferred->changed_(static_cast<int>(scale));
      }};
  object_ = wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractional_scale, surface);
  wp_fractional_scale_v1_add_listener(object_, &listener, this);
}

PreferredScale::~PreferredScale() {
  if (object_ != nullptr) wp_fractional_scale_v1_destroy(object_);
}

}  // namespace tavrik::wayland
