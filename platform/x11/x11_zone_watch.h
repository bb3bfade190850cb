// News of the system's time zone: /etc/localtime replaced or rewritten, or a mount over it.
#pragma once

#include <sys/stat.h>

#include <functional>

namespace tavrik::x11 {

// Calls back after the C library has taken up the changed zone. glibc reads /etc/localtime
// once and again only on tzset(), so without this a running watch kept the zone it started in.
// Nothing is looked at while the zone stays put: the kernel tells of a changed /etc or mount
// table through descriptors the event loop waits on anyway.
class ZoneWatch {
 public:
  explicit ZoneWatch(std::function<void()> changed);
  ~ZoneWatch();
  ZoneWatch(const ZoneWatch&) = delete;
  ZoneWatch& operator=(const ZoneWatch&) = delete;

 private:
  static void EtcChanged(int fd, void* self);
  static void MountsChanged(int fd, void* self);
  void TakeUpTheZoneIfChanged();

  std::function<void()> changed_;
  // The zone file as last seen: which file, and when it was written.
  struct stat seen_ {};
  int etc_ = -1;     // inotify on /etc: a new symlink, a renamed or rewritten file
  int mounts_ = -1;  // /proc/self/mountinfo: a bind mount over /etc/localtime tells inotify nothing
};

}  // namespace tavrik::x11
