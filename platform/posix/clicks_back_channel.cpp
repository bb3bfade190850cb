#include "platform/posix/clicks_back_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tavrik::posix {
namespace {

constexpr int kDatagramsPerWakeup = 256;

// FNV-1a: the same settings file gives the same name in every start.
std::uint64_t KeyHash(const std::string& key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The runtime folder's "tavrik" folder, made if missing; none unless it is a real folder of
// this user that no one else may enter.
std::optional<std::string> ChannelFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return std::nullopt;
  std::string folder = std::string(runtime) + "/tavrik";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info{};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return folder;
}

std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The sender's user, as the kernel vouches for it.
bool FromThisUser(msghdr& message) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
        c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
      return credentials.uid == getuid();
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> ClicksBackSocketPath(const std::string& key) {
  const auto folder = ChannelFolder();
  if (!folder) return std::nullopt;
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.sock",
                static_cast<unsigned long long>(KeyHash(key)));
  return *folder + name;
}

std::unique_ptr<ClicksBackListener> ClicksBackListener::Open(const std::string& key) {
  const auto path = ClicksBackSocketPath(key);
  if (!path) return nullptr;
  const auto address = AddressOf(*path);
  if (!address) return nullptr;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
  unlink(path->c_str());  // a socket whose watch has ended, or one this watch takes over
  const mode_t mask = umask(077);
  const bool bound =
      bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) == 0;
  umask(mask);
  if (!bound) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ClicksBackListener>(new ClicksBackListener(fd, *path));
}

ClicksBackListener::~ClicksBackListener() {
  close(fd_);
  unlink(path_.c_str());
}

bool ClicksBackListener::TakeRequests() {
  bool asked = false;
  for (int i = 0; i < kDatagramsPerWakeup; ++i) {
    std::array<char, kClicksBackRequest.size() + 1> data{};
    iovec part{data.data(), data.size()};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(ucred))> control{};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    const ssize_t got = recvmsg(fd_, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    if (got < 0) break;  // nothing more waiting
    // Descriptors someone passed along are not wanted: the control buffer holds room for the
    // credentials only, and anything else is cut off by the kernel (MSG_CTRUNC).
    const bool exact = static_cast<std::size_t>(got) == kClicksBackRequest.size() &&
                       (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
                       std::string_view(data.data(), kClicksBackRequest.size()) ==
                           kClicksBackRequest;
    if (exact && FromThisUser(message)) asked = true;
  }
  return asked;
}

bool AskForClicksBack(const std::string& key) {
  const auto path = ClicksBackSocketPath(key);
  if (!path) return false;
  const auto address = AddressOf(*path);
  if (!address) return false;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = false;
  // A full queue (someone flooding the socket) gets a few tries over a second; no listener
  // at all (no socket, or one left by a watch that ended) answers at once.
  for (int attempt = 0; attempt < 20 && !sent; ++attempt) {
    const ssize_t n = sendto(fd, kClicksBackRequest.data(), kClicksBackRequest.size(),
                             MSG_DONTWAIT | MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un));
    if (n == static_cast<ssize_t>(kClicksBackRequest.size())) {
      sent = true;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else {
      break;
    }
  }
  close(fd);
  return sent;
}

}  // namespace tavrik::posix
