#include "platform/wayland/wayland_connection.h"

#include <gdk/gdkwayland.h>
#include <wayland-client.h>

#include <vector>

namespace tavrik::wayland {

wl_display* WlDisplayOf(GdkDisplay* display) {
  return display != nullptr && GDK_IS_WAYLAND_DISPLAY(display)
             ? gdk_wayland_display_get_wl_display(display)
             : nullptr;
}

namespace {

struct Listing {
  const GlobalBinder& bind;
  std::vector<wl_proxy*> bound;
};

}  // namespace

void BindGlobalsOnce(wl_display* display, const GlobalBinder& bind) {
  if (display == nullptr) return;
  static const wl_registry_listener listener{
      +[](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
          std::uint32_t version) {
        auto* listing = static_cast<Listing*>(data);
        if (wl_proxy* proxy = listing->bind(registry, name, interface, version)) {
          listing->bound.push_back(proxy);
        }
      },
      +[](void*, wl_registry*, std::uint32_t) {}};
  Listing listing{bind, {}};
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  wl_registry* registry = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  wl_registry_add_listener(registry, &listener, &listing);
  wl_display_roundtrip_queue(display, queue);
  wl_registry_destroy(registry);
  for (wl_proxy* proxy : listing.bound) wl_proxy_set_queue(proxy, nullptr);
  wl_event_queue_destroy(queue);
}

}  // namespace tavrik::wayland
