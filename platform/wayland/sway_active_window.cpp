#include "platform/wayland/sway_active_window.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tavrik::wayland {
namespace {

// sway answers at once; a compositor that takes this long is hung, and the watch must not be.
constexpr std::chrono::milliseconds kReplyWait{2000};
constexpr std::uint32_t kShutdownEvent = sway::kEventBit | 6;
// Whatever may change which view has the focus, its title or its place. sway 1.7 refuses the
// whole subscription if it names "output", an event it does not have.
constexpr std::string_view kEvents = R"(["window","workspace","binding"])";

int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Fills `into` exactly, or fails when the peer closes, errs or keeps silent for kReplyWait.
bool ReceiveAll(int fd, char* into, std::size_t size) {
  const auto deadline = std::chrono::steady_clock::now() + kReplyWait;
  while (size > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = recv(fd, into, size, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// One request and its reply's payload; false when the reply is not the request's.
bool Exchange(int fd, std::uint32_t type, std::string_view payload, std::string& reply) {
  if (!SendAll(fd, sway::Message(type, payload))) return false;
  char header_bytes[sway::kHeaderBytes];
  if (!ReceiveAll(fd, header_bytes, sizeof header_bytes)) return false;
  const auto header = sway::ReadHeader({header_bytes, sizeof header_bytes});
  if (!header || header->type != type) return false;
  reply.resize(header->length);
  return ReceiveAll(fd, reply.data(), reply.size());
}

}  // namespace

std::unique_ptr<SwayActiveWindow> SwayActiveWindow::Open(const std::string& socket_path) {
  const int events = Connect(socket_path);
  if (events < 0) return nullptr;
  const int requests = Connect(socket_path);
  std::unique_ptr<SwayActiveWindow> source(new SwayActiveWindow(events, requests));
  std::string reply;
  if (requests < 0 || !Exchange(events, sway::kSubscribe, kEvents, reply) ||
      !sway::SubscribeSucceeded(reply)) {
    return nullptr;
  }
  // From here on the events arrive whenever sway has them, and are read when they have.
  fcntl(events, F_SETFL, fcntl(events, F_GETFL) | O_NONBLOCK);
  return source;
}

SwayActiveWindow::~SwayActiveWindow() { Lose(); }

WindowRef SwayActiveWindow::Active() {
  if (stale_ && requests_ >= 0) {
    // Cleared before the request: an event sent while it travels makes it stale again.
    stale_ = false;
    AskAgain();
  }
  return active_;
}

void SwayActiveWindow::ReadTitle(WindowRef window, std::string& title) {
  if (window != 0 && window == active_) {
    title.assign(title_);
  } else {
    title.clear();
  }
}

std::optional<PixelRect> SwayActiveWindow::OuterRect(WindowRef window) {
  if (window == 0 || window != active_) return std::nullopt;
  return rect_;
}

void SwayActiveWindow::Dispatch() {
  while (events_ >= 0) {
    const ssize_t got = recv(events_, chunk_.data(), chunk_.size(), MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0 || !event_frames_.Feed({chunk_.data(), static_cast<std::size_t>(got)})) {
      Lose();  // sway is gone, or what it sends is no longer i3-ipc
      return;
    }
    while (const auto type = event_frames_.NextType()) {
      if (*type == kShutdownEvent) {
        Lose();
        return;
      }
      if ((*type & sway::kEventBit) != 0) stale_ = true;
    }
  }
}

void SwayActiveWindow::AskAgain() {
  if (!Exchange(requests_, sway::kGetTree, {}, reply_)) {
    Lose();
    return;
  }
  auto view = sway::FindFocusedView(reply_);
  if (!view) {
    active_ = 0;
    title_.clear();
    rect_.reset();
    return;
  }
  active_ = static_cast<WindowRef>(view->id);
  title_ = std::move(view->title);
  rect_ = view->outer;
}

// What is left once sway cannot be asked: no active window, so the watch stays where it is.
void SwayActiveWindow::Lose() {
  if (events_ >= 0) close(events_);
  if (requests_ >= 0) close(requests_);
  events_ = requests_ = -1;
  active_ = 0;
  title_.clear();
  rect_.reset();
}

}  // namespace tavrik::wayland
