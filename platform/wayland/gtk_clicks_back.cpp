#include "platform/wayland/gtk_clicks_back.h"

#include <glib-unix.h>

#include <utility>

namespace tavrik::wayland {

ClicksBackWatch::ClicksBackWatch(const std::string& key, std::function<void()> asked)
    : asked_(std::move(asked)), listener_(posix::ClicksBackListener::Open(key)) {
  if (!listener_) return;
  source_ = g_unix_fd_add(listener_->fd(), G_IO_IN,
                          reinterpret_cast<GUnixFDSourceFunc>(&ClicksBackWatch::Readable), this);
}

ClicksBackWatch::~ClicksBackWatch() {
  if (answer_ != 0) g_source_remove(answer_);
  if (source_ != 0) g_source_remove(source_);
}

int ClicksBackWatch::Readable(int, unsigned, void* self) {
  auto* watch = static_cast<ClicksBackWatch*>(self);
  // A flood is read a bounded number at a time; what is left wakes the loop again.
  if (!watch->listener_->TakeRequests() || watch->answer_ != 0) return G_SOURCE_CONTINUE;
  // Answered once this source is done: the answer turns click-through off, which ends the
  // watch on the socket, this source included.
  watch->answer_ = g_idle_add(
      +[](void* me) {
        auto* watch = static_cast<ClicksBackWatch*>(me);
        watch->answer_ = 0;
        // A copy runs: the answer may destroy the watch, and its own callable with it.
        const std::function<void()> asked = watch->asked_;
        asked();
        return G_SOURCE_REMOVE;
      },
      watch);
  return G_SOURCE_CONTINUE;
}

}  // namespace tavrik::wayland
