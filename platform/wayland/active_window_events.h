// Hands an active-window source its news from the GLib main loop as soon as it comes.
#pragma once

#include "platform/wayland/wayland_active_window.h"

namespace tavrik::wayland {

// Watches the source's descriptor on the default main context while it lives; a source whose
// news comes over the Wayland connection needs no watch, and a source that loses its compositor
// ends the watch itself.
class ActiveWindowEvents {
 public:
  explicit ActiveWindowEvents(ActiveWindowSource& source);
  ~ActiveWindowEvents();
  ActiveWindowEvents(const ActiveWindowEvents&) = delete;
  ActiveWindowEvents& operator=(const ActiveWindowEvents&) = delete;

 private:
  static int OnReadable(int fd, unsigned condition, void* self);

  ActiveWindowSource& source_;
  unsigned watch_ = 0;
};

}  // namespace tavrik::wayland
