// The descriptors that tell of a changed system time zone, and the check that it really changed.
#pragma once

#include <sys/stat.h>

namespace tavrik {

// glibc reads /etc/localtime once and again only on tzset(), so without this a running watch
// kept the zone it started in. Nothing is looked at while the zone stays put: the kernel tells
// of a changed /etc or mount table through descriptors the event loop waits on anyway.
class ZoneFileWatch {
 public:
  ZoneFileWatch();
  ~ZoneFileWatch();
  ZoneFileWatch(const ZoneFileWatch&) = delete;
  ZoneFileWatch& operator=(const ZoneFileWatch&) = delete;

  // inotify on /etc, to wait on for reading; -1 when it could not be had.
  int EtcDescriptor() const { return etc_; }
  // /proc/self/mountinfo, always readable: a change shows as an exceptional condition (poll's
  // POLLPRI and POLLERR); -1 when it could not be opened.
  int MountsDescriptor() const { return mounts_; }

  // Each true once the C library has taken up a new zone, when a tick should show it.
  bool EtcReadable();
  bool MountsChanged();

 private:
  bool TakeUpTheZoneIfChanged();

  // The zone file as last seen: which file, and when it was written.
  struct stat seen_ {};
  int etc_ = -1;     // a new symlink, a renamed or rewritten file
  int mounts_ = -1;  // a bind mount over /etc/localtime tells inotify nothing
};

}  // namespace tavrik
