// News of the system's time zone, waited on in FLTK's loop.
#pragma once

#include <functional>

#include "platform/posix/zone_file_watch.h"

namespace tavrik::x11 {

// Calls back after the C library has taken up the changed zone.
class ZoneWatch {
 public:
  explicit ZoneWatch(std::function<void()> changed);
  ~ZoneWatch();
  ZoneWatch(const ZoneWatch&) = delete;
  ZoneWatch& operator=(const ZoneWatch&) = delete;

 private:
  static void EtcChanged(int fd, void* self);
  static void MountsChanged(int fd, void* self);

  std::function<void()> changed_;
  ZoneFileWatch files_;
};

}  // namespace tavrik::x11
