#include "platform/wayland/xdg_output_places.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/wayland/wayland_connection.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace tavrik::wayland {
namespace {

// Version 2 still ends each description with xdg-output's own done, which wl_output's, owned
// by GDK, replaces from version 3 on.
constexpr unsigned kVersion = 2;

}  // namespace

XdgOutputPlaces::XdgOutputPlaces(wl_display* display) : display_(display) {
  // The outputs' news then come with GDK's, whose loop reads and dispatches them.
  BindGlobalsOnce(display_, [this](wl_registry* registry, std::uint32_t name,
                                   const char* interface, std::uint32_t version) {
    return BindManager(registry, name, interface, version);
  });
}

XdgOutputPlaces::~XdgOutputPlaces() {
  while (!places_.empty()) Forget(places_.begin()->first);
  if (manager_ != nullptr) zxdg_output_manager_v1_destroy(manager_);
}

wl_proxy* XdgOutputPlaces::BindManager(wl_registry* registry, std::uint32_t name,
                                       const char* interface, std::uint32_t version) {
  if (manager_ != nullptr || std::strcmp(interface, "zxdg_output_manager_v1") != 0) return nullptr;
  manager_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
      registry, name, &zxdg_output_manager_v1_interface, std::min<std::uint32_t>(version, kVersion)));
  return reinterpret_cast<wl_proxy*>(manager_);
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
