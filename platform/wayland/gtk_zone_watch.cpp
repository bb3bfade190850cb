#include "platform/wayland/gtk_zone_watch.h"

#include <glib-unix.h>

#include <utility>

namespace tavrik::wayland {

ZoneWatch::ZoneWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  if (files_.EtcDescriptor() >= 0) {
    etc_source_ = g_unix_fd_add(files_.EtcDescriptor(), G_IO_IN, EtcChanged, this);
  }
  if (files_.MountsDescriptor() >= 0) {
    mounts_source_ =
        g_unix_fd_add(files_.MountsDescriptor(), static_cast<GIOCondition>(G_IO_PRI | G_IO_ERR),
                      MountsChanged, this);
  }
}

ZoneWatch::~ZoneWatch() {
  for (unsigned source : {etc_source_, mounts_source_}) {
    if (source != 0) g_source_remove(source);
  }
}

gboolean ZoneWatch::EtcChanged(gint, GIOCondition, gpointer self) {
  auto* watch = static_cast<ZoneWatch*>(self);
  if (watch->files_.EtcReadable()) watch->changed_();
  return G_SOURCE_CONTINUE;
}

// The kernel reports a changed table once per poll, so the source stays quiet until the next.
gboolean ZoneWatch::MountsChanged(gint, GIOCondition, gpointer self) {
  auto* watch = static_cast<ZoneWatch*>(self);
  if (watch->files_.MountsChanged()) watch->changed_();
  return G_SOURCE_CONTINUE;
}

}  // namespace tavrik::wayland
