#include "platform/posix/zone_file_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

namespace tavrik {
namespace {

constexpr char kZoneFile[] = "localtime";
// timedatectl renames a new symlink over the old; other tools unlink and create, or copy the
// zone's file over it in place.
constexpr std::uint32_t kReplaced = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE;

// Reads what inotify queued; true if any of it is about /etc/localtime.
bool LocaltimeTouched(int fd) {
  alignas(inotify_event) char buffer[4096];
  bool touched = false;
  for (;;) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length <= 0) return touched;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strcmp(event->name, kZoneFile) == 0) touched = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

struct stat ZoneFile() {
  struct stat now {};
  stat("/etc/localtime", &now);  // a missing file stays all zeros
  return now;
}

}  // namespace

ZoneFileWatch::ZoneFileWatch() : seen_(ZoneFile()) {
  etc_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (etc_ >= 0 && inotify_add_watch(etc_, "/etc", kReplaced) < 0) {
    close(std::exchange(etc_, -1));
  }
  mounts_ = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
}

ZoneFileWatch::~ZoneFileWatch() {
  for (int fd : {etc_, mounts_}) {
    if (fd >= 0) close(fd);
  }
}

bool ZoneFileWatch::EtcReadable() { return LocaltimeTouched(etc_) && TakeUpTheZoneIfChanged(); }

// Waiting on the table took the news; there is nothing to read. Any mount or unmount in our
// namespace tells of itself here (a container started, a stick plugged in), so only a new zone
// file goes on to the C library and a tick.
bool ZoneFileWatch::MountsChanged() { return TakeUpTheZoneIfChanged(); }

bool ZoneFileWatch::TakeUpTheZoneIfChanged() {
  const struct stat now = ZoneFile();
  if (SameFile(now, seen_)) return false;
  seen_ = now;
  tzset();  // with TZ set this keeps TZ's zone
  return true;
}

}  // namespace tavrik
