#include "platform/wayland/xdg_output_places.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace tavrik::wayland {
namespace {

// Version 2 still ends each description with xdg-output's own done, which wl_output's, owned
// by GDK, replaces from version 3 on.
constexpr unsigned kVersion = 2;

}  // namespace

XdgOutputPlaces::XdgOutputPlaces(wl_display* display) : display_(display) {
  if (display_ == nullptr) return;
  // The globals on a queue of our own, so that asking for them dispatches nothing of GDK's.
  wl_event_queue* queue = wl_display_create_queue(display_);
  auto* display_on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display_on_queue), queue);
  wl_registry* registry = wl_display_get_registry(display_on_queue);
  static const wl_registry_listener listener = {
      .global = OnGlobal,
      .global_remove = [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry_add_listener(registry, &listener, this);
  wl_display_roundtrip_queue(display_, queue);
  wl_registry_destroy(registry);
  wl_proxy_wrapper_destroy(display_on_queue);
  // The outputs' news then come with GDK's, whose loop reads and dispatches them.
  if (manager_ != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager_), nullptr);
  wl_event_queue_destroy(queue);
}

XdgOutputPlaces::~XdgOutputPlaces() {
  while (!places_.empty()) Forget(places_.begin()->first);
  if (manager_ != nullptr) zxdg_output_manager_v1_destroy(manager_);
}

void XdgOutputPlaces::OnGlobal(void* self, wl_registry* registry, unsigned name,
                               const char* interface, unsigned version) {
  auto* places = static_cast<XdgOutputPlaces*>(self);
  if (places->manager_ != nullptr || std::strcmp(interface, "zxdg_output_manager_v1") != 0) return;
  places->manager_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
      registry, name, &zxdg_output_manager_v1_interface, std::min(version, kVersion)));
}

void XdgOutputPlaces::Watch(wl_output* output) {
  if (manager_ == nullptr || output == nullptr || places_.contains(output)) return;
  Place& place = places_[output];
  place.owner = this;
  place.xdg_output = zxdg_output_manager_v1_get_xdg_output(manager_, output);
  static const zxdg_output_v1_listener listener = {
      .logical_position =
          [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
            auto& pending = static_cast<Place*>(data)->pending;
            pending = {x, y, x + (pending.right - pending.left),
                       y + (pending.bottom - pending.top)};
          },
      .logical_size =
          [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
            auto& pending = static_cast<Place*>(data)->pending;
            pending.right = pending.left + width;
            pending.bottom = pending.top + height;
          },
      .done = OnDone,
      .name = [](void*, zxdg_output_v1*, const char*) {},
      .description = [](void*, zxdg_output_v1*, const char*) {},
  };
  zxdg_output_v1_add_listener(place.xdg_output, &listener, &place);
}

void XdgOutputPlaces::OnDone(void* data, zxdg_output_v1*) {
  auto& place = *static_cast<Place*>(data);
  const bool moved = place.told && *place.told != place.pending;
  place.told = place.pending;
  // The first description only repeats what GDK read at the same time.
  if (moved && place.owner->changed_) place.owner->changed_();
}

void XdgOutputPlaces::Forget(wl_output* output) {
  const auto place = places_.find(output);
  if (place == places_.end()) return;
  zxdg_output_v1_destroy(place->second.xdg_output);
  places_.erase(place);
}

std::optional<PixelRect> XdgOutputPlaces::Of(wl_output* output) const {
  const auto place = places_.find(output);
  if (place == places_.end()) return std::nullopt;
  return place->second.told;
}

}  // namespace tavrik::wayland
