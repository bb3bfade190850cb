// The active window on sway, from its IPC socket: window, workspace and binding events
// say when to ask again, and a GET_TREE reply says which view has the focus, its title and place.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/wayland_active_window.h"

namespace tavrik::wayland {

// sway tells of no move or resize of a floating window by the pointer or by a command in pixels:
// such a window is followed at its next event (a focus, a title, a key binding).
class SwayActiveWindow final : public ActiveWindowSource {
 public:
  // Empty when nothing answers on the socket as sway does.
  static std::unique_ptr<SwayActiveWindow> Open(const std::string& socket_path);
  ~SwayActiveWindow() override;
  SwayActiveWindow(const SwayActiveWindow&) = delete;
  SwayActiveWindow& operator=(const SwayActiveWindow&) = delete;

  WindowRef Active() override;
  void ReadTitle(WindowRef window, std::string& title) override;
  std::optional<PixelRect> OuterRect(WindowRef window) override;
  int EventFd() const override { return events_; }
  void Dispatch() override;

 private:
  SwayActiveWindow(int events, int requests) : events_(events), requests_(requests) {}
  void AskAgain();
  void Lose();

  int events_;    // subscribed: only events come on it
  int requests_;  // unsubscribed: only replies to our requests come on it
  sway::FrameReader event_frames_;
  std::array<char, 4096> chunk_{};
  std::string reply_;  // keeps its room from one tree to the next
  bool stale_ = true;
  WindowRef active_ = 0;
  std::string title_;
  std::optional<PixelRect> rect_;
};

}  // namespace tavrik::wayland
