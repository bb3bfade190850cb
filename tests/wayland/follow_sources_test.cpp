// Follow mode's sources on the real compositors: the window a person has just clicked is the
// one named active, with the title it shows and the rectangle the screen shows it in, its
// compositor's frame included. Where the compositor tells no program (mutter), none is named.
#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <poll.h>
#include <stdlib.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "driver/process.h"
#include "driver/wait.h"
#include "platform/wayland/wayland_active_window.h"

namespace {

using e2e::Compositor;
using e2e::CompositorKind;
using e2e::Screenshot;
using tavrik::PixelRect;
using tavrik::WindowRef;
using tavrik::wayland::ActiveWindowSource;

struct SolidWindow {
  const char* title;
  std::uint32_t colour;
  int width, height;
  int sway_x, sway_y;  // where a sway user would put it floating, by command
};
// Neither colour is any compositor's own; on KWin the second opens inside the first.
constexpr SolidWindow kFirst{"Follow first", 0xD02090, 400, 300, 100, 100};
constexpr SolidWindow kSecond{"Follow second", 0x20C060, 300, 200, 600, 300};

// The bounding box of the pixels of one colour; empty when none shows.
std::optional<PixelRect> BoxOf(const Screenshot& shot, std::uint32_t colour) {
  std::optional<PixelRect> box;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != colour) continue;
      if (!box) box = PixelRect{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

// sway's solid background comes out of its renderer a step off here and there.
bool NearlyEqual(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
        2) {
      return false;
    }
  }
  return true;
}

// The window as a person sees it: its content grown by whatever the compositor drew around it,
// that is by each line beside it that holds a pixel of neither the desktop nor a test window.
PixelRect FramedBox(const Screenshot& shot, PixelRect box, std::uint32_t desktop) {
  const auto is_frame = [&](int x, int y) {
    const std::uint32_t pixel = shot.At(x, y);
    return !NearlyEqual(pixel, desktop) && pixel != kFirst.colour && pixel != kSecond.colour;
  };
  const auto row_framed = [&](int y) {
    if (y < 0 || y >= shot.height) return false;
    for (int x = box.left; x < box.right; ++x) {
      if (is_frame(x, y)) return true;
    }
    return false;
  };
  const auto column_framed = [&](int x) {
    if (x < 0 || x >= shot.width) return false;
    for (int y = box.top; y < box.bottom; ++y) {
      if (is_frame(x, y)) return true;
    }
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (row_framed(box.top - 1)) grew = true, --box.top;
    if (row_framed(box.bottom)) grew = true, ++box.bottom;
    if (column_framed(box.left - 1)) grew = true, --box.left;
    if (column_framed(box.right)) grew = true, ++box.right;
  }
  return box;
}

std::string SwaySocket(const Compositor& compositor) {
  const std::string runtime = compositor.WaylandClientEnvironment().at("XDG_RUNTIME_DIR");
  for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
    if (entry.path().filename().string().starts_with("sway-ipc.")) return entry.path().string();
  }
  return "";
}

class FollowSourcesTest : public e2e::SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    // The back-end finds sway's socket as a session started by sway names it.
    const std::string sway = GetParam() == CompositorKind::kSway ? SwaySocket(compositor()) : "";
    if (sway.empty()) {
      unsetenv("SWAYSOCK");
    } else {
      setenv("SWAYSOCK", sway.c_str(), 1);
    }
    display_ = wl_display_connect(compositor().WaylandSocketPath().c_str());
    ASSERT_NE(display_, nullptr);
    source_ = tavrik::wayland::OpenActiveWindowSource(display_);
  }
  void TearDown() override {
    windows_.clear();
    source_.reset();
    if (display_ != nullptr) wl_display_disconnect(display_);
    unsetenv("SWAYSOCK");
  }

  // Opens the window and waits until the screen shows it whole, placed as its user would.
  void Open(const SolidWindow& window) {
    auto env = compositor().WaylandClientEnvironment();
    env["GDK_BACKEND"] = "wayland";
    windows_[window.title] = std::make_unique<e2e::ChildProcess>(
        e2e::ProgramSpec{{TAVRIK_SOLID_WINDOW, window.title, Hex(window.colour),
                          std::to_string(window.width), std::to_string(window.height)},
                         env,
                         "",
                         ""});
    const auto whole = [&](std::optional<PixelRect> box) {
      return box && box->right - box->left == window.width &&
             box->bottom - box->top == window.height;
    };
    if (GetParam() == CompositorKind::kSway) {
      ASSERT_TRUE(
          e2e::WaitUntil([&] { return BoxOf(compositor().Capture(), window.colour).has_value(); }));
      const std::string command =
          "[title=\"" + std::string(window.title) + "\"] floating enable, move position " +
          std::to_string(window.sway_x) + " " + std::to_string(window.sway_y);
      e2e::ChildProcess swaymsg(
          {{"/usr/bin/swaymsg", "-s", SwaySocket(compositor()), command}, {}, "", ""});
      int status = -1;
      ASSERT_TRUE(swaymsg.WaitForExit(status, 20000) && status == 0) << command;
    }
    ASSERT_TRUE(e2e::WaitUntil([&] { return whole(BoxOf(compositor().Capture(), window.colour)); }))
        << window.title << " never showed whole";
  }

  void Close(const SolidWindow& window) { windows_.erase(window.title); }

  // Whether the source places the window where the screen shows it, the pointer out of the
  // way in the desktop's far corner (on sway a software cursor is in the picture); waits
  // for the screen to settle, then says what each saw.
  ::testing::AssertionResult PlacedAsSeen(const SolidWindow& window, WindowRef ref) {
    compositor().MovePointer(Compositor::kWidth - 1, Compositor::kHeight - 1);
    PixelRect seen;
    std::optional<PixelRect> told;
    const bool same = e2e::WaitUntil([&] {
      seen = SeenOnScreen(window);
      told = source_->OuterRect(ref);
      return told == seen;
    });
    if (same) return ::testing::AssertionSuccess();
    const auto text = [](const PixelRect& r) {
      return std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
             std::to_string(r.right) + "," + std::to_string(r.bottom);
    };
    return ::testing::AssertionFailure()
           << window.title << " shows at " << text(seen) << ", the source says "
           << (told ? text(*told) : "nothing");
  }

  // The window as the screen shows it now.
  PixelRect SeenOnScreen(const SolidWindow& window) {
    const Screenshot shot = compositor().Capture();
    const auto box = BoxOf(shot, window.colour);
    if (!box) return {};
    return FramedBox(shot, *box, shot.At(0, 0));
  }

  // Clicks where the window shows, a little inside its visible top-left corner.
  void ClickOn(const SolidWindow& window) {
    const auto box = BoxOf(compositor().Capture(), window.colour);
    ASSERT_TRUE(box);
    compositor().MovePointer(box->left + 5, box->top + 5);
    compositor().Click(1);
  }

  // Takes in what the compositor sends, as the back-end's main loop would, until the source
  // names a window of that title active (or, with "", none).
  bool WaitForActive(const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + e2e::kDefaultTimeout;
    std::string seen;
    for (;;) {
      const WindowRef active = source_->Active();
      source_->ReadTitle(active, seen);
      if ((title.empty() && active == 0) || (!title.empty() && active != 0 && seen == title)) {
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pump();
    }
  }

  void Pump() {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {source_->EventFd(), POLLIN, 0}};
    if (poll(fds, 2, 100) > 0 && (fds[0].revents & POLLIN) != 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    if (fds[1].fd >= 0 && fds[1].revents != 0) source_->Dispatch();
  }

  static std::string Hex(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
  }

  wl_display* display_ = nullptr;
  std::unique_ptr<ActiveWindowSource> source_;
  std::map<std::string, std::unique_ptr<e2e::ChildProcess>> windows_;
};

using CompositorThatTells = FollowSourcesTest;
using CompositorThatTellsNone = FollowSourcesTest;

TEST_P(CompositorThatTells, TheClickedWindowIsActiveWithItsTitleAndTheRectangleTheScreenShows) {
  Open(kFirst);
  ASSERT_TRUE(WaitForActive(kFirst.title));
  const WindowRef first = source_->Active();
  EXPECT_TRUE(PlacedAsSeen(kFirst, first));

  Open(kSecond);
  ClickOn(kSecond);
  ASSERT_TRUE(WaitForActive(kSecond.title));
  const WindowRef second = source_->Active();
  EXPECT_NE(second, first);
  EXPECT_TRUE(PlacedAsSeen(kSecond, second));

  ClickOn(kFirst);
  ASSERT_TRUE(WaitForActive(kFirst.title));
  EXPECT_EQ(source_->Active(), first);  // the same window keeps its name
  EXPECT_TRUE(PlacedAsSeen(kFirst, first));

  // Closed, it is named no more, and what it was is not read as another window's.
  Close(kFirst);
  ASSERT_TRUE(e2e::WaitUntil([&] {
    Pump();
    return source_->Active() != first;
  }));
  EXPECT_FALSE(source_->OuterRect(first));
  std::string title = "left over";
  source_->ReadTitle(first, title);
  EXPECT_EQ(title, "");
}

TEST_P(CompositorThatTellsNone, NoWindowIsActive) {
  Open(kFirst);
  ClickOn(kFirst);
  // A focused window on the screen, and nothing to wait for: the source has no way to learn.
  for (int step = 0; step < 10; ++step) Pump();
  EXPECT_EQ(source_->Active(), 0u);
  EXPECT_EQ(source_->EventFd(), -1);
}

INSTANTIATE_TEST_SUITE_P(, CompositorThatTells,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         e2e::CompositorSuffix);
INSTANTIATE_TEST_SUITE_P(, CompositorThatTellsNone, ::testing::Values(CompositorKind::kMutter),
                         e2e::CompositorSuffix);

}  // namespace
