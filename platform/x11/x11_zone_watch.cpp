#include "platform/x11/x11_zone_watch.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

namespace tavrik::x11 {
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

ZoneWatch::ZoneWatch(std::function<void()> changed)
    : changed_(std::move(changed)), seen_(ZoneFile()) {
  etc_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (etc_ >= 0 && inotify_add_watch(etc_, "/etc", kReplaced) < 0) {
    close(std::exchange(etc_, -1));
  }
  if (etc_ >= 0) Fl::add_fd(etc_, FL_READ, EtcChanged, this);
  // The mount table is always readable; a change shows as an exceptional condition.
  mounts_ = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (mounts_ >= 0) Fl::add_fd(mounts_, FL_EXCEPT, MountsChanged, this);
}

ZoneWatch::~ZoneWatch() {
  for (int fd : {etc_, mounts_}) {
    if (fd < 0) continue;
    Fl::remove_fd(fd);
    close(fd);
  }
}

void ZoneWatch::EtcChanged(int fd, void* self) {
  if (LocaltimeTouched(fd)) static_cast<ZoneWatch*>(self)->TakeUpTheZoneIfChanged();
}

// Waiting on the table took the news; there is nothing to read. Any mount or unmount in our
// namespace tells of itself here (a container started, a stick plugged in), so only a new zone
// file goes on to the C library and a tick.
void ZoneWatch::MountsChanged(int, void* self) {
  static_cast<ZoneWatch*>(self)->TakeUpTheZoneIfChanged();
}

void ZoneWatch::TakeUpTheZoneIfChanged() {
  const struct stat now = ZoneFile();
  if (SameFile(now, seen_)) return;
  seen_ = now;
  tzset();  // with TZ set this keeps TZ's zone
  changed_();
}

}  // namespace tavrik::x11
