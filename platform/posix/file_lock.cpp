/*
 * Polls for an exclusive flock on a hidden file beside the settings file until it is had or the
 * patience runs out; the open descriptor then carries the lock.
 */
#include "platform/posix/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>

#include "platform/posix/whole_file.h"

namespace tavrik {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{5};

int OpenLockFile(const std::string& lock_path) {
  // No link is followed and nothing that could block is opened: the lock file is ours alone.
  const int fd = ::open(lock_path.c_str(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  struct stat info {};
  // A FIFO or device can open without blocking, so the type is checked on the descriptor itself.
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string LockFileOf(const std::string& path) {
  return FolderOf(path) + "/." + NameOf(path) + ".lock";
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds patience)
    : fd_(OpenLockFile(LockFileOf(path))) {
  if (fd_.get() < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    // Only a lock held elsewhere or a signal's interruption is worth another try.
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    // Checked after the attempt, so even zero patience tries once.
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(kRetryEvery);
  }
}

}  // namespace tavrik
