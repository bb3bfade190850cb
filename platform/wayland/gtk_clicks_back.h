// The way back from click-through in GLib's main loop: the shared socket a second start
// speaks to, waited on by a GLib source of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/posix/clicks_back_channel.h"

namespace tavrik::wayland {

class ClicksBackWatch {
 public:
  // Listens with this key; `asked` runs from the main loop, never while the socket is read,
  // so it may end this watch. Nothing listens where the socket cannot be had.
  ClicksBackWatch(const std::string& key, std::function<void()> asked);
  ~ClicksBackWatch();
  ClicksBackWatch(const ClicksBackWatch&) = delete;
  ClicksBackWatch& operator=(const ClicksBackWatch&) = delete;

 private:
  static int Readable(int fd, unsigned condition, void* self);

  std::function<void()> asked_;
  std::unique_ptr<posix::ClicksBackListener> listener_;
  unsigned source_ = 0;  // waits on the socket
  unsigned answer_ = 0;  // the idle source that calls `asked_`
};

}  // namespace tavrik::wayland
