/*
 * Finds out whether the running Wayland compositor offers layer-shell, holding the client library
 * open only for the length of the question. CompositorOffersLayerShell checks the environment,
 * opens the library, resolves its calls into a Client and lets AskCompositor use them; a missing
 * session, library, symbol or connection answers false. The pointers in Client hold good only
 * until dlclose, so the connection has to be closed before that.
 */
#include "platform/linux/layer_shell_probe.h"

#include <dlfcn.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <cstdlib>
#include <cstring>

namespace tavrik {
namespace {

constexpr char kLibrary[] = "libwayland-client.so.0";
constexpr char kLayerShell[] = "zwlr_layer_shell_v1";

// The library's calls, looked up by name; the protocol header's inline wrappers would link it.
struct Client {
  // decltype takes just the type from the header's declaration, so the linker sees no reference to
  // the function.
  decltype(&wl_display_connect) connect = nullptr;
  decltype(&wl_display_disconnect) disconnect = nullptr;
  decltype(&wl_display_roundtrip) roundtrip = nullptr;
  decltype(&wl_proxy_marshal_flags) marshal_flags = nullptr;
  decltype(&wl_proxy_add_listener) add_listener = nullptr;
  decltype(&wl_proxy_get_version) get_version = nullptr;
  decltype(&wl_proxy_destroy) destroy = nullptr;
  const wl_interface* registry_interface = nullptr;

  explicit Client(void* library)
      : connect(Find<decltype(connect)>(library, "wl_display_connect")),
        disconnect(Find<decltype(disconnect)>(library, "wl_display_disconnect")),
        roundtrip(Find<decltype(roundtrip)>(library, "wl_display_roundtrip")),
        marshal_flags(Find<decltype(marshal_flags)>(library, "wl_proxy_marshal_flags")),
        add_listener(Find<decltype(add_listener)>(library, "wl_proxy_add_listener")),
        get_version(Find<decltype(get_version)>(library, "wl_proxy_get_version")),
        destroy(Find<decltype(destroy)>(library, "wl_proxy_destroy")),
        registry_interface(
            static_cast<const wl_interface*>(dlsym(library, "wl_registry_interface"))) {}

  // dlsym gives null for a symbol the library lacks, as older releases lack
  // wl_proxy_marshal_flags; a single gap rules out asking at all.
  bool Complete() const {
    return connect && disconnect && roundtrip && marshal_flags && add_listener && get_version &&
           destroy && registry_interface;
  }

  template <typename F>
  static F Find(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
  }
};

// Runs for each global announced during the roundtrip, with `found` pointing at the flag in
// AskCompositor. It only sets the flag, so later globals cannot undo a match.
void OnGlobal(void* found, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, kLayerShell) == 0) *static_cast<bool*>(found) = true;
}

// Does nothing, but must exist: libwayland aborts when an event arrives whose listener entry is
// null.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

bool AskCompositor(const Client& client) {
  // With a null name the library takes the display from the environment.
  wl_display* display = client.connect(nullptr);
  if (display == nullptr) return false;
  auto* proxy = reinterpret_cast<wl_proxy*>(display);
  // Does what the inline wl_display_get_registry would do; the final null holds the place of the
  // new object's id, which the library fills in.
  auto* registry = client.marshal_flags(proxy, WL_DISPLAY_GET_REGISTRY, client.registry_interface,
                                        client.get_version(proxy), 0, nullptr);
  static constexpr wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  bool found = false;
  if (registry != nullptr) {
    client.add_listener(
        registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kListener)),
        &found);
    // Blocks until the compositor has answered everything sent so far, so its initial globals have
    // reached OnGlobal by the return. The listener must be added before this, or those events
    // would find no handler.
    client.roundtrip(display);
    // The registry belongs to this connection, so it goes before the disconnect.
    client.destroy(registry);
  }
  client.disconnect(display);
  return found;
}

// Only a named display: a WAYLAND_SOCKET passed in serves one connection, the back-end's.
bool InWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display != nullptr && display[0] != '\0';
}

}  // namespace

bool CompositorOffersLayerShell() {
  if (!InWaylandSession()) return false;
  void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  const Client client(library);
  // The order matters: AskCompositor calls through the pointers without testing them, so Complete
  // has to be true first.
  const bool offered = client.Complete() && AskCompositor(client);
  dlclose(library);
  return offered;
}

}  // namespace tavrik
