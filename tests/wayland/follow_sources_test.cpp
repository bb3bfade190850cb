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
#include "solid_windows.h"

namespace {

using e2e::Compositor;
using e2e::CompositorKind;
using e2e::Screenshot;
using tavrik::PixelRect;
using tavrik::WindowRef;
using tavrik::wayland::ActiveWindowSource;
constexpr const e2e::SolidWindow& kFirst = e2e::kFirstWindow;
constexpr const e2e::SolidWindow& kSecond = e2e::kSecondWindow;

class FollowSourcesTest : public e2e::SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    // The back-end finds sway's socket as a session started by sway names it.
    const std::string sway = e2e::SwaySocket(compositor());
    if (sway.empty()) {
      unsetenv("SWAYSOCK");
    } else {
      setenv("SWAYSOCK", sway.c_str(), 1);
    }
    windows_ = std::make_unique<e2e::SolidWindows>(compositor());
    display_ = wl_display_connect(compositor().WaylandSocketPath().c_str());
    ASSERT_NE(display_, nullptr);
    source_ = tavrik::wayland::OpenActiveWindowSource(display_);
  }
  void TearDown() override {
    windows_.reset();
    source_.reset();
    if (display_ != nullptr) wl_display_disconnect(display_);
    unsetenv("SWAYSOCK");
  }

  // Whether the source places the window where the screen shows it, the pointer out of the
  // way in the desktop's far corner (on sway a software cursor is in the picture); waits
  // for the screen to settle, then says what each saw.
  ::testing::AssertionResult PlacedAsSeen(const e2e::SolidWindow& window, WindowRef ref) {
    compositor().MovePointer(Compositor::kWidth - 1, Compositor::kHeight - 1);
    PixelRect seen;
    std::optional<PixelRect> told;
    const bool same = e2e::WaitUntil([&] {
      seen = windows_->SeenOnScreen(window).value_or(PixelRect{});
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

  wl_display* display_ = nullptr;
  std::unique_ptr<ActiveWindowSource> source_;
  std::unique_ptr<e2e::SolidWindows> windows_;
};

using CompositorThatTells = FollowSourcesTest;
using CompositorThatTellsNone = FollowSourcesTest;

TEST_P(CompositorThatTells, TheClickedWindowIsActiveWithItsTitleAndTheRectangleTheScreenShows) {
  ASSERT_TRUE(windows_->Open(kFirst));
  ASSERT_TRUE(WaitForActive(kFirst.title));
  const WindowRef first = source_->Active();
  EXPECT_TRUE(PlacedAsSeen(kFirst, first));

  ASSERT_TRUE(windows_->Open(kSecond));
  ASSERT_TRUE(windows_->ClickOn(kSecond));
  ASSERT_TRUE(WaitForActive(kSecond.title));
  const WindowRef second = source_->Active();
  EXPECT_NE(second, first);
  EXPECT_TRUE(PlacedAsSeen(kSecond, second));

  ASSERT_TRUE(windows_->ClickOn(kFirst));
  ASSERT_TRUE(WaitForActive(kFirst.title));
  EXPECT_EQ(source_->Active(), first);  // the same window keeps its name
  EXPECT_TRUE(PlacedAsSeen(kFirst, first));

  // Closed, it is named no more, and what it was is not read as another window's.
  windows_->Close(kFirst);
  ASSERT_TRUE(e2e::WaitUntil([&] {
    Pump();
    return source_->Active() != first;
  }));
  EXPECT_FALSE(source_->OuterRect(first));
  std::string title = "left over";
  source_->ReadTitle(first, title);
  EXPECT_EQ(title, "");
}

TEST_P(CompositorThatTells, AnXwaylandWindowIsFollowedToo) {
  ASSERT_TRUE(windows_->Open(kFirst, /*through_xwayland=*/true));
  ASSERT_TRUE(windows_->ClickOn(kFirst));
  ASSERT_TRUE(WaitForActive(kFirst.title));
  EXPECT_TRUE(PlacedAsSeen(kFirst, source_->Active()));
}

TEST_P(CompositorThatTellsNone, NoWindowIsActive) {
  ASSERT_TRUE(windows_->Open(kFirst));
  ASSERT_TRUE(windows_->ClickOn(kFirst));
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
