#include "platform/wayland/active_window_events.h"

#include <glib-unix.h>

namespace tavrik::wayland {

ActiveWindowEvents::ActiveWindowEvents(ActiveWindowSource& source) : source_(source) {
  const int fd = source_.EventFd();
  if (fd < 0) return;
  watch_ = g_unix_fd_add(
      fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](int fd, GIOCondition condition, void* self) -> gboolean {
        return OnReadable(fd, condition, self);
      },
      this);
}

ActiveWindowEvents::~ActiveWindowEvents() {
  if (watch_ != 0) g_source_remove(watch_);
}

int ActiveWindowEvents::OnReadable(int fd, unsigned, void* self) {
  auto& events = *static_cast<ActiveWindowEvents*>(self);
  events.source_.Dispatch();
  if (events.source_.EventFd() == fd) return G_SOURCE_CONTINUE;
  events.watch_ = 0;  // the source closed it: removed as this returns
  return G_SOURCE_REMOVE;
}

}  // namespace tavrik::wayland
