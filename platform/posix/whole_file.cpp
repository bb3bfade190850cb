#include "platform/posix/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/posix/file_descriptor.h"

namespace tavrik {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporaryEnd = ".tmp";

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Temporary files are ".NAME.<writer's process id>-<attempt>.tmp" beside the file: the process
// id keeps two running copies apart, and tells a later writer whose leftover a file is.
std::string TemporaryStem(const std::string& path) { return "." + NameOf(path) + "."; }

int CreateTemporary(const std::string& path, std::string& temporary) {
  const std::string stem =
      FolderOf(path) + "/" + TemporaryStem(path) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt) + std::string(kTemporaryEnd);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The writer's process id of a temporary name of ours for path, or nothing for any other name.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem) || !name.ends_with(kTemporaryEnd)) return std::nullopt;
  name.remove_prefix(stem.size());
  name.remove_suffix(kTemporaryEnd.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
  if (name.find_first_not_of("0123456789-") != std::string_view::npos ||
      name.find('-', dash + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || pid <= 0) return std::nullopt;
  return pid;
}

bool WriterIsRunning(pid_t pid) {
  // One replacement at a time per process: a file under our own id is an earlier run's.
  if (pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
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

// Holds back the signals that ask the program to end while a temporary file exists; they
// take effect when the replacement is over, and leave nothing behind.
class EndRequestsHeld {
 public:
  EndRequestsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  EndRequestsHeld(const EndRequestsHeld&) = delete;
  EndRequestsHeld& operator=(const EndRequestsHeld&) = delete;
  ~EndRequestsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

bool IsSmallRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size >= 0 &&
         static_cast<std::size_t>(info.st_size) <= kLargestSettingsFile;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Looked at before it is opened: opening a pipe or a device may block, or do something.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  if (!IsSmallRegularFile(info)) return std::nullopt;
  // Non-blocking all the same, in case the name is swapped for something else meanwhile.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  if (::fstat(fd.get(), &info) != 0 || !IsSmallRegularFile(info)) return std::nullopt;
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > kLargestSettingsFile) return std::nullopt;  // it grew while read
  }
}

bool ReplaceWholeFile(const std::string& path, const std::string& contents) {
  EndRequestsHeld held;
  std::string temporary;
  FileDescriptor fd(CreateTemporary(path, temporary));
  if (fd.get() < 0) return false;
  const bool written = WriteDurably(fd.get(), path, contents);
  if (!fd.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::unique_ptr<DIR, FolderCloser> folder(::opendir(FolderOf(path).c_str()));
  if (!folder) return;
  const std::string stem = TemporaryStem(path);
  while (const dirent* entry = ::readdir(folder.get())) {
    const auto writer = TemporaryWriter(entry->d_name, stem);
    if (writer && !WriterIsRunning(*writer)) ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
  }
}

bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  if (parent != folder && parent != "." && !MakeFolders(parent)) return false;
  // Settings are private to the user, as the XDG folders are meant to be.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace tavrik
