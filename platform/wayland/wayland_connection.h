// GDK's connection to the compositor, as the watch's own Wayland objects use it.
#pragma once

#include <cstdint>
#include <functional>

typedef struct _GdkDisplay GdkDisplay;
struct wl_display;
struct wl_proxy;
struct wl_registry;

namespace tavrik::wayland {

// The display's connection, or null where GDK runs on no Wayland display (or none at all).
wl_display* WlDisplayOf(GdkDisplay* display);

// Called for each global the compositor lists; returns what it bound of it, if anything.
using GlobalBinder = std::function<wl_proxy*(wl_registry* registry, std::uint32_t name,
                                             const char* interface, std::uint32_t version)>;

// Lists the globals once on a queue of our own, so that asking for them dispatches nothing
// of GDK's; what was bound then answers on GDK's queue, whose loop reads and dispatches it.
// Globals that come later are not wanted.
void BindGlobalsOnce(wl_display* display, const GlobalBinder& bind);

}  // namespace tavrik::wayland
