/*
 * Reads a file whole into memory and replaces one by writing a temporary sibling and renaming it
 * into place. A replacement runs in a fixed order: create the sibling, copy the old file's owner
 * and mode, write, fsync, close, rename, then sync the folder. Failures up to and including the
 * rename are reported as false, while the folder sync is best effort. No state is kept between
 * calls.
 */
#include "platform/x11/profile/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tavrik {
namespace {

constexpr int kNameAttempts = 100;

// Closes the descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // The descriptor is forgotten before the close, so the destructor cannot close the same number
  // again after another open has reused it.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may accept fewer bytes than offered, so the rest goes round again: 10 bytes with 4
    // taken leaves 6.
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A new, exclusively created file beside path; the process id keeps two running copies apart.
int CreateTemporary(const std::string& path, std::string& temporary) {
  // With process id 412, "/home/u/Tavrik.ini" gives "/home/u/.Tavrik.ini.412-0.tmp". For a bare
  // name rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name.
  const std::string stem = FolderOf(path) + "/." + path.substr(path.rfind('/') + 1) + "." +
                           std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another number; other errors would recur, so they end the search
    // at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void KeepOwnerAndMode(int fd, const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) return;  // a new file gets the umask's permissions
  (void)!::fchown(fd, old.st_uid, old.st_gid);  // only permitted to a privileged user
  ::fchmod(fd, old.st_mode & 07777);
}

bool WriteDurably(int fd, const std::string& path, const std::string& contents) {
  KeepOwnerAndMode(fd, path);
  return WriteAll(fd, contents) && ::fsync(fd) == 0;
}

// Makes the rename itself survive a crash; a folder that refuses is no reason to fail.
void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash, since cutting "/a" at position 0 would leave an empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

bool ReplaceWholeFile(const std::string& path, const std::string& contents) {
  std::string temporary;
  FileDescriptor fd(CreateTemporary(path, temporary));
  if (fd.get() < 0) return false;
  const bool written = WriteDurably(fd.get(), path, contents);
  // Close comes first so that it runs even after a failed write, and its own error also prevents
  // the rename.
  if (!fd.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  // Recursion climbs to the nearest existing ancestor and creates folders on the way back down;
  // "/" is its own parent and "." ends a relative path.
  if (parent != folder && parent != "." && !MakeFolders(parent)) return false;
  // Settings are private to the user, as the XDG folders are meant to be.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace tavrik
