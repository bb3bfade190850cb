// Wayland desktops for end-to-end tests: sway, KWin or mutter, each started on sockets and a
// runtime folder of its own with its Xwayland, and stopped with everything it started. Each
// offers what a test needs to act as the person in front of it: a screenshot of what the
// compositor shows, and a pointer that moves, presses and releases. Start one per test suite:
// a start takes a second or two.
//
//   auto desktop = e2e::Compositor::Start(e2e::CompositorKind::kSway);   // may throw
//   ChildProcess client({{"/usr/bin/xclock"}, desktop->XClientEnvironment(), "", ""});
//   desktop->MovePointer(100, 200);
//   desktop->PressButton(1);
//   const Screenshot shot = desktop->Capture();
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/x_session.h"

namespace e2e {

enum class CompositorKind { kSway, kKWin, kMutter };

std::string CompositorName(CompositorKind kind);  // "Sway", "KWin", "Mutter"
// The release of the machine's compositor of that kind, as its `--version` tells it, major
// times 100 plus minor: sway 1.10.1 is 110, KWin 5.27.5 527, mutter 48.7 4807; 0 if none
// answers.
int CompositorVersion(CompositorKind kind);

// Thrown when a compositor cannot start on this machine (not installed, refused by the
// kernel or the sandbox); what() says why, for the test's skip message.
class CompositorUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the compositor shows, 0x00RRGGBB row by row; the cursor is not in it.
// The smallest rectangle holding every pixel added to it; none until one is.
class PixelBounds {
 public:
  void Add(int x, int y) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }
  std::optional<Rect> Box() const {
    if (right_ < left_) return std::nullopt;
    return Rect{left_, top_, right_ - left_ + 1, bottom_ - top_ + 1};
  }

 private:
  int left_ = std::numeric_limits<int>::max(), top_ = std::numeric_limits<int>::max();
  int right_ = std::numeric_limits<int>::min(), bottom_ = std::numeric_limits<int>::min();
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The area's pixels row by row, as XSession::ScreenPixels gives them.
  std::vector<std::uint32_t> Crop(const Rect& area) const;
  // The bounding box of the pixels of that colour; none where it does not show.
  std::optional<Rect> BoxOf(std::uint32_t colour) const;
};

class Compositor {
 public:
  // The one output every compositor here shows, at scale 1.
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  // Starts the compositor and its Xwayland; returns once X clients can connect and the
  // pointer and screenshots work. Throws CompositorUnavailable when it cannot start here.
  static std::unique_ptr<Compositor> Start(CompositorKind kind);
  virtual ~Compositor() = default;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  CompositorKind kind() const { return kind_; }
  std::string name() const { return CompositorName(kind_); }

  // DISPLAY (":N", Xwayland's) and XAUTHORITY where it has one: what an X client needs.
  const std::string& x_display() const { return x_display_; }
  std::map<std::string, std::string> XClientEnvironment() const;
  // XDG_RUNTIME_DIR and WAYLAND_DISPLAY (the socket's name in that folder), and no DISPLAY:
  // what a native Wayland client needs.
  std::map<std::string, std::string> WaylandClientEnvironment() const;
  // The socket's full path, which wl_display_connect also takes.
  std::string WaylandSocketPath() const { return runtime_folder_ + "/" + wayland_socket_; }

  // A screenshot of the whole output, taken the compositor's own way.
  virtual Screenshot Capture() = 0;
  // A screenshot of that area alone (layout pixels at scale 1), where the compositor's own way
  // can take one: far quicker than the whole output's, for a case that looks many times a
  // second.
  virtual Screenshot CaptureArea(const Rect& area);
  // The pointer in output coordinates, and its buttons numbered as X numbers them (1 left,
  // 2 middle, 3 right). Each returns once the compositor has the event.
  virtual void MovePointer(int x, int y) = 0;
  virtual void PressButton(unsigned int button) = 0;
  virtual void ReleaseButton(unsigned int button) = 0;
  // Every output's scale, as the desktop's display settings change it while it runs; returns
  // once the compositor has it. Throws std::runtime_error where it cannot (mutter here).
  virtual void SetScale(double scale);
  // A key by its Linux code (KEY_LEFTSHIFT), held until released, as a keyboard of the seat
  // sends it. Throws std::runtime_error where the rig has no keyboard.
  virtual void PressKey(unsigned int linux_key);
  virtual void ReleaseKey(unsigned int linux_key);
  void Click(unsigned int button) {
    PressButton(button);
    ReleaseButton(button);
  }
  // A person's left drag: pressed at (x, y), moved in ten even steps by (dx, dy), let go.
  void DragWithLeftButton(int x, int y, int dx, int dy) {
    MovePointer(x, y);
    PressButton(1);
    for (int step = 1; step <= 10; ++step) MovePointer(x + dx * step / 10, y + dy * step / 10);
    ReleaseButton(1);
  }
  // Takes the output away as unplugging its monitor does; false where the rig cannot.
  virtual bool UnplugOutput(const std::string&) { return false; }

 protected:
  explicit Compositor(CompositorKind kind) : kind_(kind) {}
  // Set by each rig once it is up.
  std::string runtime_folder_;
  std::string wayland_socket_;
  std::string x_display_;
  std::string x_authority_;
  // What every client of this compositor is started with besides, X and Wayland alike.
  std::map<std::string, std::string> client_environment_;

 private:
  CompositorKind kind_;
};

// sway inside another sway, on wlroots' Wayland back-end: each of its outputs, WL-1 on, is a
// window of the outer one, which UnplugOutput closes; the outputs of sway 1.7's headless
// back-end cannot be taken away. swaymsg's `create_output` adds another, named afresh.
std::unique_ptr<Compositor> StartNestedSway();

// A KWin of a suite's own, unlike the one Compositor::Start gives.
struct KWinOptions {
  // Every output's scale. Each output spans kWidth x kHeight layout pixels, so at scale 1.5 it
  // has 1920 x 1200 device pixels, and its screenshot those.
  double scale = 1;
  // Outputs side by side from the left, the first at (0, 0).
  int outputs = 1;
  // KWin as a Plasma session runs it: its restricted interfaces offered only to the programs
  // whose desktop entries, found in these folders (as XDG_DATA_DIRS lists them), ask for them.
  // None: every client gets them.
  std::optional<std::string> data_dirs = std::nullopt;
};
std::unique_ptr<Compositor> StartKWin(const KWinOptions& options);
// Why StartKWin and its SetScale cannot show this machine's KWin at that scale here, for a
// case's skip; "" where they can.
std::string KWinScaleLimit(double scale);

}  // namespace e2e
