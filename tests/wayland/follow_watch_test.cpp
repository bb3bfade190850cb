// Follow mode in the Wayland build as a person meets it on KWin and sway: the watch parks on
// the window they click, centred 4 pixels above its top edge as the screen shows it, and moves
// to the next window they click.
#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <filesystem>
#include <memory>
#include <string>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "solid_windows.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

Rect Outer(const tavrik::PixelRect& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The black theme's golden picture, the clock held still at its time so the picture stays as
// long as the test looks; the ticks, and with them the follow steps, run on the monotonic clock.
GoldenWatch StillGolden() {
  GoldenWatch golden = GoldenWatchIn(0);
  golden.fake_time = "2004-05-06 10:10:15";  // without "@": stopped there
  return golden;
}

class WaylandFollowTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    windows_ = std::make_unique<SolidWindows>(compositor());
    for (const char* built : {TAVRIK_EXECUTABLE, TAVRIK_WAYLAND_EXECUTABLE}) {
      const std::filesystem::path from = built;
      std::filesystem::copy_file(from, folder_.path() / from.filename());
    }
  }
  void TearDown() override {
    tavrik_.Stop();
    windows_.reset();
  }

  // Out of the way, where no window is: sway draws its cursor into the screenshots.
  void PointerAway() { compositor().MovePointer(2, Compositor::kHeight - 4); }

  // In follow mode, its clock held still at the golden's time.
  void StartWatch() {
    WriteFile(folder_.path() / "Tavrik.ini",
              "[WATCH]\r\nFIX=TRUE\r\n[LOCATION]\r\nX=15000\r\nY=9000\r\n");
    auto environment = compositor().WaylandClientEnvironment();
    environment.insert({{"TZ", "UTC"},
                        {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                        {"FAKETIME", golden_.fake_time},
                        {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                        {"DISPLAY", ""}});
    // As a sway session gives it to every program it starts.
    const std::string sway = SwaySocket(compositor());
    if (!sway.empty()) environment["SWAYSOCK"] = sway;
    tavrik_.Start({{(folder_.path() / "tavrik").string(), "--backend=wayland"},
                   environment,
                   folder_.path().string(),
                   ""});
  }

  ::testing::AssertionResult WatchComesTo(const Rect& place) {
    if (WaitUntil([&] { return ShowsGolden(golden_, compositor().Capture().Crop(place)); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no watch shown at " << Describe(place);
  }

  GoldenWatch golden_ = StillGolden();
  std::unique_ptr<SolidWindows> windows_;
  TempFolder folder_;
  ChildProcess tavrik_;
};

TEST_P(WaylandFollowTest, TheWatchMovesToEachWindowAPersonClicks) {
  ASSERT_TRUE(windows_->Open(kFirstWindow));
  ASSERT_TRUE(windows_->Open(kSecondWindow));
  // Where each window shows, before the watch can stand on its edge.
  PointerAway();
  const auto first = windows_->SeenOnScreen(kFirstWindow);
  const auto second = windows_->SeenOnScreen(kSecondWindow);
  ASSERT_TRUE(first && second);

  ASSERT_TRUE(windows_->ClickOn(kSecondWindow));
  PointerAway();
  StartWatch();
  EXPECT_TRUE(WatchComesTo(WatchParkedOver(Outer(*second))));

  ASSERT_TRUE(windows_->ClickOn(kFirstWindow));
  PointerAway();
  EXPECT_TRUE(WatchComesTo(WatchParkedOver(Outer(*first))));
}

// mutter offers no layer-shell, so the Wayland build does not run there.
INSTANTIATE_TEST_SUITE_P(, WaylandFollowTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

}  // namespace
}  // namespace e2e
