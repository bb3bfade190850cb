// The way back from click-through on Linux desktops: a watch that lets every press through
// listens on a datagram socket in the user's runtime folder, named after its settings file, and
// a second start of Tavrik with that file sends the one request it knows. The folder is the
// user's alone (mode 0700), and the listener also checks each sender's user id, so no one
// else can reach it; anything but the exact request is read and dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik::posix {

// The only datagram that turns click-through off.
inline constexpr std::string_view kClicksBackRequest = "TAVRIK CLICKS BACK\n";

// $XDG_RUNTIME_DIR/tavrik/<a hash of the key>.sock; none without a runtime folder.
std::optional<std::string> ClicksBackSocketPath(const std::string& key);

class ClicksBackListener {
 public:
  // Binds the socket for this key, replacing one a watch that ended left behind; null when
  // there is no runtime folder or it is not the user's alone.
  static std::unique_ptr<ClicksBackListener> Open(const std::string& key);
  ~ClicksBackListener();  // closes and removes the socket
  ClicksBackListener(const ClicksBackListener&) = delete;
  ClicksBackListener& operator=(const ClicksBackListener&) = delete;

  int fd() const { return fd_; }
  // Reads what is waiting, a bounded number of datagrams at a time so that a flood cannot
  // hold up the watch; true when one of them was the request from this user.
  bool TakeRequests();

 private:
  ClicksBackListener(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

// Sends the request to a watch listening with this key; true when one took it.
bool AskForClicksBack(const std::string& key);

}  // namespace tavrik::posix
