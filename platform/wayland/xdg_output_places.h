// Where each output lies in the compositor's global layout, as xdg-output tells it. GDK 3
// keeps this too, but takes the place from wl_output's geometry whenever an output is set up
// again, and wlroots' compositors send (0, 0) there: on sway an output right of the first
// would seem to lie over it after a change of its mode or background. xdg-output's place is
// sent again only when it changes, so the last one told stays right.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/platform.h"

struct wl_display;
struct wl_output;
struct wl_proxy;
struct wl_registry;
struct wl_event_queue;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace tavrik::wayland {

class XdgOutputPlaces {
 public:
  // No places at all on a compositor without xdg-output, or with no display.
  explicit XdgOutputPlaces(wl_display* display);
  ~XdgOutputPlaces();
  XdgOutputPlaces(const XdgOutputPlaces&) = delete;
  XdgOutputPlaces& operator=(const XdgOutputPlaces&) = delete;

  // Called once an output's place or size changed, after the compositor's whole description.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

  // Starts and stops asking about an output; its place is known once the compositor replied.
  void Watch(wl_output* output);
  void Forget(wl_output* output);
  // In layout pixels.
  std::optional<PixelRect> Of(wl_output* output) const;

 private:
  struct Place {
    XdgOutputPlaces* owner;
    zxdg_output_v1* xdg_output = nullptr;
    PixelRect pending{};
    std::optional<PixelRect> told;
  };
  // Binds xdg-output's manager when it is the one offered and none is bound yet.
  wl_proxy* BindManager(wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version);
  static void OnDone(void* place, zxdg_output_v1*);

  wl_display* display_;
  zxdg_output_manager_v1* manager_ = nullptr;
  std::map<wl_output*, Place> places_;
  std::function<void()> changed_;
};

}  // namespace tavrik::wayland
