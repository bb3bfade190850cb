// News of the system's time zone, waited on in GLib's main loop.
#pragma once

#include <glib.h>

#include <functional>

#include "platform/posix/zone_file_watch.h"

namespace tavrik::wayland {

// Calls back after the C library has taken up the changed zone.
class ZoneWatch {
 public:
  explicit ZoneWatch(std::function<void()> changed);
  ~ZoneWatch();
  ZoneWatch(const ZoneWatch&) = delete;
  ZoneWatch& operator=(const ZoneWatch&) = delete;

 private:
  static gboolean EtcChanged(gint fd, GIOCondition condition, gpointer self);
  static gboolean MountsChanged(gint fd, GIOCondition condition, gpointer self);

  std::function<void()> changed_;
  ZoneFileWatch files_;
  unsigned etc_source_ = 0;  // GLib's sources waiting on the two descriptors, 0 for none
  unsigned mounts_source_ = 0;
};

}  // namespace tavrik::wayland
