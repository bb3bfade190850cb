#include "platform/wayland/wayland_globals.h"

#include <gdk/gdkwayland.h>
#include <wayland-client.h>

namespace tavrik::wayland {
namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::set<std::string>*>(data)->insert(interface);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kListener{OnGlobal, OnGlobalRemove};

}  // namespace

Globals::Globals() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_WAYLAND_DISPLAY(display)) return;
  wl_display* connection = gdk_wayland_display_get_wl_display(display);
  // A queue of our own, so the round trip dispatches nothing of GDK's.
  wl_event_queue* queue = wl_display_create_queue(connection);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(connection));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  wl_registry* registry = wl_display_get_registry(wrapped);
  wl_registry_add_listener(registry, &kListener, &names_);
  wl_display_roundtrip_queue(connection, queue);
  wl_registry_destroy(registry);
  wl_proxy_wrapper_destroy(wrapped);
  wl_event_queue_destroy(queue);
}

bool Globals::PointerFollowsMovedSurface() const {
  // Globals of KWin's own; wlroots offers some of KDE's older protocols too.
  return Has("org_kde_plasma_shell") || Has("org_kde_kwin_fake_input");
}

}  // namespace tavrik::wayland
