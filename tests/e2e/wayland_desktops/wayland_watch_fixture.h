// What every suite of the native Wayland watch stands on: one compositor with layer-shell per
// suite, an X window beneath the watch's place that tells of the clicks it gets, the program
// started on a faked clock, and the screen read for its menus, tips and windows.
#pragma once

#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/files.h"
#include "driver/patch_window.h"
#include "driver/process.h"
#include "driver/screen_boxes.h"
#include "driver/sway_socket.h"
#include "driver/wait.h"
#include "driver/x_session.h"
#include "golden_picture.h"
#include "watch_expectations.h"
#include "wayland_desktops/wayland_stage.h"

namespace e2e {

// The faked clock's start, and what every tip of these cases begins with.
inline constexpr char kFakeStart[] = "@2004-05-06 10:10:15";
inline constexpr char kFakeDate[] = "2004/05/06 10:1";

class WaylandWatchTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    x_ = std::make_unique<XSession>(compositor().x_display());
    for (const char* built : {TAVRIK_EXECUTABLE, TAVRIK_WAYLAND_EXECUTABLE}) {
      const std::filesystem::path from = built;
      std::filesystem::copy_file(from, folder_.path() / from.filename());
    }
    PointerAway();
    // sway 1.10 with Xwayland 24.1 now and then never shows an X window it was given (twice in
    // about ten runs of the suites, once right after its start, once later): mapped afresh.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      patch_.reset();
      patch_ = std::make_unique<PatchWindow>(*x_, kPatch, kPatchColour);
      shown = WaitUntil([&] { return Capture().At(kWatchX, kWatchY) == kPatchColour; },
                        std::chrono::seconds(10));
    }
    ASSERT_TRUE(shown) << "the patch window does not show";
  }
  void TearDown() override {
    tavrik_.Stop();
    patch_.reset();
  }

  Screenshot Capture() { return compositor().Capture(); }
  void PointerAway() { compositor().MovePointer(2, Compositor::kHeight - 4); }

  // `prefix` runs the program in a setting of its own; with one the program has no TZ. With no
  // `faketime` the clock comes from more_environment_'s FAKETIME_TIMESTAMP_FILE, which a
  // FAKETIME would override.
  void StartWatch(const std::string& ini, const std::string& faketime = kFakeStart,
                  std::vector<std::string> prefix = {}) {
    WriteFile(folder_.path() / "Tavrik.ini", ini);
    auto environment = compositor().WaylandClientEnvironment();
    if (prefix.empty()) environment["TZ"] = "UTC";
    environment.insert({{"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                        // GLib's timeouts run on the monotonic clock, which must not crawl.
                        {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                        {"DISPLAY", ""}});
    if (!faketime.empty()) environment["FAKETIME"] = faketime;
    // sway's IPC socket, as a session started by sway names it to its programs.
    if (GetParam() == CompositorKind::kSway) environment["SWAYSOCK"] = SwaySocket(compositor());
    for (const auto& [name, value] : more_environment_) {
      environment[name] = name == "LD_PRELOAD" ? environment[name] + " " + value : value;
    }
    prefix.insert(prefix.end(), {(folder_.path() / "tavrik").string(), "--backend=wayland"});
    tavrik_.Start(
        {prefix, environment, folder_.path().string(), (folder_.path() / "tavrik.log").string()});
  }

  std::vector<std::uint32_t> WatchPixels(int x = kWatchX, int y = kWatchY) {
    return Capture().Crop({x, y, kWatchWidth, kWatchHeight});
  }
  // Shows any picture of the watch at that place: its outline's corners drawn, the patch (or
  // the window of that colour) around it.
  bool WatchShownAt(int x, int y, std::uint32_t around = kPatchColour) {
    const Screenshot shot = Capture();
    return shot.At(x + 8, y + 1) != around && shot.At(x + 1, y + 15) != around &&
           shot.At(x, y) == around && shot.At(x + 24, y + 32) == around;
  }
  std::optional<std::string> Ini(const std::string& key) {
    return IniValue(ReadFile(folder_.path() / "Tavrik.ini"), key);
  }

  // Opens the menu with the right button on the watch's face and returns its box.
  std::optional<Rect> OpenMenu() {
    const Screenshot before = Capture();
    compositor().MovePointer(kWatchX + 12, kWatchY + 16);
    compositor().Click(3);
    std::optional<Rect> menu;
    const Rect below{kWatchX + 12, kWatchY + 16, 600, 400};
    const Rect watch{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
    WaitUntil([&] {
      menu = ChangedBox(before, Capture(), below, watch);
      return menu && menu->width > 60 && menu->height > 60;
    });
    if (menu) WaitUntil([&] { return ChangedBox(before, Capture(), below, watch) == *menu; });
    return menu;
  }
  // Hovers down the menu until the index-th item (separators are none) is highlighted;
  // returns the pointer's place on it.
  std::optional<std::pair<int, int>> HoverItem(const Rect& menu, int index) {
    return HoverMenuItem(compositor(), menu, index);
  }

  // Clicks the highlighted item of the menu until the menu closes: GTK takes a release within
  // half a second of the menu's opening for the end of the press that opened it.
  bool ChooseHighlighted(const Rect& menu) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      compositor().Click(1);
      if (WaitUntil([&] { return !HighlightedRows(Capture(), menu); }, 2s)) return true;
    }
    return false;
  }

  // A native window of one colour, placed where its user would put it; returns it as the screen
  // shows it, frame included. What it tells of the presses it gets goes to `log`.
  std::optional<Rect> OpenSolidWindow(ChildProcess& window, std::uint32_t colour,
                                      const std::string& log = "") {
    auto env = compositor().WaylandClientEnvironment();
    env["GDK_BACKEND"] = "wayland";
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", colour);
    window.Start({{TAVRIK_SOLID_WINDOW, "Followed", hex, "300", "200"}, env, "", log});
    if (!WaitUntil([&] { return Capture().BoxOf(colour).has_value(); })) return std::nullopt;
    if (GetParam() == CompositorKind::kSway) {
      if (!SwayCommand(compositor(),
                       {"[title=\"Followed\"] floating enable, move position 500 300"})) {
        return std::nullopt;
      }
    }
    std::optional<Rect> box;
    WaitUntil([&] {
      box = Capture().BoxOf(colour);
      return box && box->width == 300 && box->height == 200;
    });
    const Screenshot shot = Capture();
    return FramedBox(shot, *box, shot.At(Compositor::kWidth - 1, 0), colour);
  }
  // Sends sway a command, as its user would with swaymsg.
  bool Sway(const std::string& command) { return SwayCommand(compositor(), {command}); }

  // A click activates the window; a following watch then parks its strap on the window's top.
  void ExpectParkedOnceClicked(const Rect& outer) {
    compositor().MovePointer(outer.x + outer.width / 2, outer.y + outer.height / 2);
    compositor().Click(1);
    PointerAway();
    const Rect parked = WatchParkedOver(outer);
    EXPECT_TRUE(WaitUntil([&] { return StrapAt(parked); }))
        << "not parked at " << Describe(parked) << " over " << Describe(outer);
  }

  // The watch's strap, which no hand crosses, at that place.
  bool StrapAt(const Rect& place) {
    const golden::GoldenPicture& watch = GoldenWatchIn(0).picture;
    const std::vector<std::uint32_t> pixels =
        Capture().Crop({place.x, place.y, kWatchWidth, kWatchHeight});
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = watch.At(x, y);
        if (want && *want != pixels[static_cast<std::size_t>(y) * kWatchWidth + x]) return false;
      }
    }
    return true;
  }

  std::unique_ptr<XSession> x_;
  std::unique_ptr<PatchWindow> patch_;
  TempFolder folder_;
  ChildProcess tavrik_;
  std::map<std::string, std::string> more_environment_;  // LD_PRELOAD adds to the faked clock's
};

}  // namespace e2e

// The compositors that offer layer-shell, where the native watch runs: each case once on each.
#define TAVRIK_TEST_ON_LAYER_SHELL(suite)                                                     \
  INSTANTIATE_TEST_SUITE_P(                                                                   \
      , suite, ::testing::Values(::e2e::CompositorKind::kSway, ::e2e::CompositorKind::kKWin), \
      ::e2e::CompositorSuffix)
#define TAVRIK_TEST_ON_SWAY(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(::e2e::CompositorKind::kSway), \
                           ::e2e::CompositorSuffix)
#define TAVRIK_TEST_ON_KWIN(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(::e2e::CompositorKind::kKWin), \
                           ::e2e::CompositorSuffix)
