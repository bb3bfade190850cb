// The Wayland back-end as a person meets it on the compositors with layer-shell: the watch at
// its place above an X window, exactly its pixels inside the outline and that window's
// outside, clicks outside the outline reaching the window, a drag saved on release, the menu
// and its submenu, the tip, the About box. Each compositor runs once for all its cases.
#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "clock_steps.h"
#include "driver/files.h"
#include "driver/patch_window.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_session.h"
#include "golden_picture.h"
#include "watch_expectations.h"
#include "wayland_desktops/wayland_stage.h"

#ifndef TAVRIK_MALLOC_COUNTER  // bench/ names it when it builds the counter
#define TAVRIK_MALLOC_COUNTER ""
#endif

namespace e2e {
namespace {

// The faked clock's start, and what every tip of these cases begins with.
constexpr char kFakeStart[] = "@2004-05-06 10:10:15";
constexpr char kFakeDate[] = "2004/05/06 10:1";

// A box found on the screen: where the pixels differ from an earlier capture.
std::optional<Rect> ChangedBox(const Screenshot& before, const Screenshot& after, const Rect& area,
                               const Rect& ignored) {
  int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
  for (int y = area.y; y < std::min(area.y + area.height, after.height); ++y) {
    for (int x = area.x; x < std::min(area.x + area.width, after.width); ++x) {
      const bool in_ignored = x >= ignored.x && x < ignored.x + ignored.width && y >= ignored.y &&
                              y < ignored.y + ignored.height;
      if (in_ignored || before.At(x, y) == after.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

// The selection colour of GTK's menus, a bright blue (53, 132, 228), unlike the desktops'.
bool Highlighted(std::uint32_t pixel) {
  const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
  return b > 200 && r < 100 && g > 100 && g < 170;
}

// The rows of the highlighted item in a menu box's column, if any.
std::optional<std::pair<int, int>> HighlightedRows(const Screenshot& shot, const Rect& menu) {
  const int x = menu.x + menu.width / 2;
  int first = -1, last = -1;
  for (int y = menu.y; y < menu.y + menu.height; ++y) {
    if (!Highlighted(shot.At(x, y)) && !Highlighted(shot.At(menu.x + 8, y))) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return std::nullopt;
  return std::make_pair(first, last);
}

// The window as a person sees it: its content grown by each line beside it that holds a pixel
// the desktop's background (a step off here and there in sway's renderer) does not.
Rect FramedBox(const Screenshot& shot, Rect box, std::uint32_t desktop, std::uint32_t content) {
  const auto frame = [&](int x, int y) {
    const std::uint32_t pixel = shot.At(x, y);
    if (pixel == content) return false;
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>(pixel >> shift & 0xFF) -
                   static_cast<int>(desktop >> shift & 0xFF)) > 2) {
        return true;
      }
    }
    return false;
  };
  const auto row = [&](int y) {
    if (y < 0 || y >= shot.height) return false;
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (frame(x, y)) return true;
    }
    return false;
  };
  const auto column = [&](int x) {
    if (x < 0 || x >= shot.width) return false;
    for (int y = box.y; y < box.y + box.height; ++y) {
      if (frame(x, y)) return true;
    }
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (row(box.y - 1)) grew = true, --box.y, ++box.height;
    if (row(box.y + box.height)) grew = true, ++box.height;
    if (column(box.x - 1)) grew = true, --box.x, ++box.width;
    if (column(box.x + box.width)) grew = true, ++box.width;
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

// Sends sway a command, as its user would with swaymsg; its reply, if wanted, in `reply`.
bool SwayCommand(const Compositor& compositor, const std::vector<std::string>& request,
                 const std::filesystem::path& reply = {}) {
  std::vector<std::string> argv{"/usr/bin/swaymsg", "-s", SwaySocket(compositor)};
  argv.insert(argv.end(), request.begin(), request.end());
  ChildProcess swaymsg({argv, {}, "", reply.string()});
  int status = -1;
  return swaymsg.WaitForExit(status, 20000) && status == 0;
}

class WaylandWatchTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    x_ = std::make_unique<XSession>(compositor().x_display());
    patch_ = std::make_unique<PatchWindow>(*x_, kPatch, kPatchColour);
    for (const char* built : {TAVRIK_EXECUTABLE, TAVRIK_WAYLAND_EXECUTABLE}) {
      const std::filesystem::path from = built;
      std::filesystem::copy_file(from, folder_.path() / from.filename());
    }
    PointerAway();
    ASSERT_TRUE(WaitUntil([&] { return Capture().At(kWatchX, kWatchY) == kPatchColour; }));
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
    int seen = -1, last_band_end = -1;
    for (int y = menu.y + 2; y < menu.y + menu.height - 2; y += 3) {
      compositor().MovePointer(menu.x + menu.width / 2, y);
      std::optional<std::pair<int, int>> band;
      std::vector<std::uint32_t> last;
      // On an item once its band holds the pointer; on a separator once the menu shows the
      // same twice, with no band or the one before.
      WaitUntil([&] {
        const Screenshot shot = Capture();
        const bool settled = shot.pixels == last;
        last = shot.pixels;
        band = HighlightedRows(shot, menu);
        return (band && band->first <= y && y <= band->second) || (settled && !band) ||
               (settled && band->second <= last_band_end);
      });
      if (!band || band->first <= last_band_end) continue;
      last_band_end = band->second;
      if (++seen == index) return std::make_pair(menu.x + menu.width / 2, y);
      y = band->second;
    }
    return std::nullopt;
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
      ChildProcess swaymsg({{"/usr/bin/swaymsg", "-s", SwaySocket(compositor()),
                             "[title=\"Followed\"] floating enable, move position 500 300"},
                            {},
                            "",
                            ""});
      int status = -1;
      if (!swaymsg.WaitForExit(status, 20000) || status != 0) return std::nullopt;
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

TEST_P(WaylandWatchTest, ShowsExactlyTheWatchAtItsPlaceAboveAWindowCutToItsOutline) {
  const GoldenWatch golden = GoldenWatchIn(0);
  StartWatch(kPlace, golden.fake_time);
  std::vector<std::string> differences;
  EXPECT_TRUE(WaitUntil(
      [&] {
        differences = golden::Differences(golden.picture, WatchPixels(), kWatchWidth);
        return differences.empty();
      },
      60s))
      << golden::Text(differences);
  // Outside the outline, and around the 25 x 33 box, the window beneath shows.
  const Screenshot shot = Capture();
  const std::set<Pixel> inside = PixelsOf(Outline());
  for (int y = -1; y <= kWatchHeight; ++y) {
    for (int x = -1; x <= kWatchWidth; ++x) {
      if (inside.contains({x, y})) continue;
      EXPECT_EQ(shot.At(kWatchX + x, kWatchY + y), kPatchColour) << "at " << x << ", " << y;
    }
  }
}

TEST_P(WaylandWatchTest, ClicksOutsideTheOutlineReachTheWindowBeneathAndInsideTheWatch) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  // The middle button on the face does nothing visible; the window beneath must not get it.
  compositor().MovePointer(kWatchX + 12, kWatchY + 16);
  compositor().Click(2);
  compositor().MovePointer(kWatchX + 1, kWatchY + 1);  // a corner, outside the outline
  compositor().Click(1);
  const auto press = patch_->Next(ButtonPress);
  ASSERT_TRUE(press) << "the click outside the outline did not reach the window beneath";
  EXPECT_EQ(press->xbutton.button, 1u) << "the click on the face reached the window beneath";
  EXPECT_EQ(press->xbutton.x, kWatchX + 1 - kPatch.x);
  EXPECT_EQ(press->xbutton.y, kWatchY + 1 - kPatch.y);
}

TEST_P(WaylandWatchTest, ClicksOutsideTheOutlineReachANativeWindowBeneathAndInsideTheWatch) {
  constexpr std::uint32_t kColour = 0x2F4FB0;
  const auto log = folder_.path() / "native.log";
  ChildProcess window;
  const auto outer = OpenSolidWindow(window, kColour, log.string());
  ASSERT_TRUE(outer) << "the native window does not show";
  const auto content = Capture().BoxOf(kColour);
  ASSERT_TRUE(content);
  const int x = content->x + 40, y = content->y + 40;
  StartWatch("[LOCATION]\r\nX=" + TwipsText(x) + "\r\nY=" + TwipsText(y) + "\r\n");
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(x, y, kColour); }))
      << "the watch does not show over the native window";
  // The presses the native window told of, one a line.
  const auto presses = [&] { return LinesStartingWith(log, "press "); };
  // The middle button on the face does nothing visible; the window beneath must not get it.
  compositor().MovePointer(x + 12, y + 16);
  compositor().Click(2);
  compositor().MovePointer(x + 1, y + 1);  // a corner, outside the outline
  compositor().Click(1);
  EXPECT_TRUE(WaitUntil([&] { return !presses().empty(); }))
      << "the click outside the outline did not reach the native window beneath";
  EXPECT_EQ(presses(), "press 1 41 41\n") << "not the corner's click alone, at the pointer";
}

TEST_P(WaylandWatchTest, DragMovesTheWatchAndSavesWhereItLanded) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  compositor().MovePointer(kWatchX + 12, kWatchY + 16);
  compositor().PressButton(1);
  for (int step = 1; step <= 10; ++step) {
    compositor().MovePointer(kWatchX + 12 + 9 * step, kWatchY + 16 + 5 * step);
  }
  compositor().ReleaseButton(1);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return Ini("X") == "4350" && Ini("Y") == "2745"; }))
      << "saved " << Ini("X").value_or("-") << ", " << Ini("Y").value_or("-");
  EXPECT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX + 90, kWatchY + 50); }));
}

TEST_P(WaylandWatchTest, MenuAndSubmenuChooseATheme) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  const auto menu = OpenMenu();
  ASSERT_TRUE(menu) << "no menu at the pointer";
  EXPECT_LE(std::abs(menu->x - (kWatchX + 12)), 12);
  EXPECT_LE(std::abs(menu->y - (kWatchY + 16)), 12);
  const Screenshot before_submenu = Capture();
  const auto colours = HoverItem(*menu, 0);
  ASSERT_TRUE(colours) << "no highlight on the colours item";
  std::optional<Rect> submenu;
  const Rect right_of{menu->x + menu->width - 4, menu->y - 40, 400, 300};
  ASSERT_TRUE(WaitUntil([&] {
    submenu = ChangedBox(before_submenu, Capture(), right_of, *menu);
    return submenu && submenu->height > 40;
  })) << "no submenu";
  WaitUntil([&] { return ChangedBox(before_submenu, Capture(), right_of, *menu) == *submenu; });
  // Along the colours item's row into the submenu, then down to the fourth theme.
  compositor().MovePointer(submenu->x + submenu->width / 2, colours->second);
  const auto white = HoverItem(*submenu, 3);
  ASSERT_TRUE(white) << "the submenu has no fourth item";
  ASSERT_TRUE(ChooseHighlighted(*submenu));
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return Ini("COLOR") == "3"; }));
  // The white theme's strap, which no hand crosses.
  const golden::GoldenPicture strap = GoldenWatchIn(3).picture;
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::uint32_t> pixels = WatchPixels();
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = strap.At(x, y);
        if (want && *want != pixels[static_cast<std::size_t>(y) * kWatchWidth + x]) return false;
      }
    }
    return true;
  }));
}

TEST_P(WaylandWatchTest, TipTellsTheDateAndTimeBelowThePointer) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  compositor().MovePointer(kWatchX + 12, kWatchY + 16);
  compositor().MovePointer(kWatchX + 13, kWatchY + 17);
  const Screenshot before = Capture();
  const Rect below{kWatchX - 200, kWatchY + kWatchHeight, 500, 80};
  std::optional<Rect> tip;
  std::string text;
  EXPECT_TRUE(WaitUntil([&] {
    const Screenshot shot = Capture();
    tip = ChangedBox(before, shot, below, {});
    if (!tip || tip->height < 10) return false;
    text = ReadTipText(shot.Crop(*tip), *tip);
    return IsTipText(text) && text.rfind(kFakeDate, 0) == 0;
  })) << "read \""
      << text << "\" at " << Describe(tip);
  EXPECT_GE(tip->x, kWatchX - 200);
}

TEST_P(WaylandWatchTest, AboutBoxShowsTheIconAndOkClosesIt) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  const auto menu = OpenMenu();
  ASSERT_TRUE(menu) << "no menu at the pointer";
  const auto about = HoverItem(*menu, 2);
  ASSERT_TRUE(about) << "the menu has no third item";
  ASSERT_TRUE(ChooseHighlighted(*menu));
  PointerAway();
  const golden::GoldenPicture icon = golden::LoadGolden(std::string("program-icon.txt"));
  std::optional<std::pair<int, int>> at;
  auto find_icon = [&] {
    const Screenshot shot = Capture();
    at.reset();
    const auto matches = [&](int left, int top) {
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          const auto want = icon.At(x, y);
          if (want && shot.At(left + x, top + y) != *want) return false;
        }
      }
      return true;
    };
    for (int y = 0; y + 32 <= shot.height && !at; ++y) {
      for (int x = 0; x + 32 <= shot.width && !at; ++x) {
        if (matches(x, y)) at = {x, y};
      }
    }
    return at.has_value();
  };
  ASSERT_TRUE(WaitUntil(find_icon)) << "no About box with the program's icon";
  // OK lies 205 - 12 pixels right of the icon and 8 - 14 below, 53 x 23.
  compositor().MovePointer(at->first + 193 + 26, at->second - 6 + 11);
  compositor().Click(1);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return !find_icon(); })) << "OK did not close the About box";
}

TEST_P(WaylandWatchTest, FollowModeParksTheWatchOnTheActiveNativeWindow) {
  ChildProcess window;
  const auto outer = OpenSolidWindow(window, 0x20C060);
  ASSERT_TRUE(outer) << "the window to follow did not show";
  StartWatch(std::string("[WATCH]\r\nFIX=TRUE\r\n") + kPlace);
  ExpectParkedOnceClicked(*outer);
}

// On KWin with its permission checks on, as in a Plasma session, follow mode works through the
// desktop entry the install puts beside the program: the copy `cmake --install` makes in the
// build tree, its share folder in XDG_DATA_DIRS.
class KWinGrantTest : public WaylandWatchTest {
 public:
  static void TearDownTestSuite() {
    WaylandWatchTest::TearDownTestSuite();
    std::filesystem::remove_all(TAVRIK_GRANT_PREFIX);
  }

 protected:
  std::unique_ptr<Compositor> StartCompositor() override {
    std::filesystem::remove_all(TAVRIK_GRANT_PREFIX);
    const std::string log = std::string(TAVRIK_GRANT_PREFIX) + ".log";
    ChildProcess install(
        {{TAVRIK_CMAKE, "--install", TAVRIK_BUILD_TREE, "--prefix", TAVRIK_GRANT_PREFIX},
         {},
         "",
         log});
    int status = -1;
    const bool installed = install.WaitForExit(status, 120000) && status == 0;
    const std::string said = ReadFile(log).value_or("");
    std::filesystem::remove(log);
    // A failure, not a skip: the build tree must install.
    if (!installed) throw std::runtime_error("cmake --install failed: " + said);
    return StartKWin(
        {.data_dirs = std::string(TAVRIK_GRANT_PREFIX) + "/share:/usr/local/share:/usr/share"});
  }

  // The installed tavrik, which becomes the installed tavrik-wayland, its settings in the
  // user's configuration folder.
  void StartInstalledWatch(const std::string& ini) {
    const auto home = folder_.path() / "home";
    std::filesystem::create_directories(home / ".config" / "tavrik");
    WriteFile(home / ".config" / "tavrik" / "Tavrik.ini", ini);
    auto environment = compositor().WaylandClientEnvironment();
    environment.insert({{"HOME", home.string()},
                        {"XDG_CONFIG_HOME", ""},
                        {"DISPLAY", ""},
                        {"TAVRIK_BACKEND", ""}});
    // As its desktop entry starts it, with no option.
    tavrik_.Start({{std::string(TAVRIK_GRANT_PREFIX) + "/bin/tavrik"},
                   environment,
                   folder_.path().string(),
                   (folder_.path() / "tavrik.log").string()});
  }
};

TEST_P(KWinGrantTest, InstalledFollowModeParksTheWatchOnTheClickedWindow) {
  ChildProcess window;
  const auto outer = OpenSolidWindow(window, 0x20C060);
  ASSERT_TRUE(outer) << "the window to follow did not show";
  StartInstalledWatch(std::string("[WATCH]\r\nFIX=TRUE\r\n") + kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  ExpectParkedOnceClicked(*outer);
}

// Two outputs side by side, the primary at (0, 0) and a second one right of it: on a sway
// nested in another, whose outputs can be unplugged, an 800 x 600 one made while it runs; on
// KWin a second virtual one of the same size as the first.
class OutputsTest : public WaylandWatchTest {
 protected:
  std::unique_ptr<Compositor> StartCompositor() override {
    if (GetParam() == CompositorKind::kKWin) return StartKWin(KWinOptions{.outputs = 2});
    auto sway = StartNestedSway();
    if (!SwayCommand(*sway, {"create_output"}) ||
        !SwayCommand(*sway, {"output WL-2 mode 800x600 position 1280 0"})) {
      throw std::runtime_error("sway made no second output");
    }
    return sway;
  }
  void SetUp() override {
    WaylandWatchTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(WaitUntil([&] { return Capture().width == Second().x + Second().width; }))
        << "the screen does not span both outputs";
  }

  Rect Second() const {
    return GetParam() == CompositorKind::kKWin ? Rect{1280, 0, 1280, 800} : Rect{1280, 0, 800, 600};
  }
  // Whether the screen shows exactly the watch's pixels at that place in layout pixels. With
  // an output at scale 2 the screenshot has two device pixels to a layout pixel everywhere,
  // and the watch on a scale 1 output is shown in 2 x 2 blocks.
  bool GoldenAt(const GoldenWatch& golden, int x, int y) {
    const Screenshot shot = Capture();
    const int f = std::max(1, shot.height / Compositor::kHeight);
    const Rect box{f * x, f * y, f * kWatchWidth, f * kWatchHeight};
    if (shot.width < box.x + box.width || shot.height < box.y + box.height) return false;
    last_differences_ = golden::Differences(golden.picture, shot.Crop(box), box.width, f);
    return last_differences_.empty();
  }
  // The golden's time standing still, so a picture taken later than ten seconds in shows it.
  static std::string Frozen(const GoldenWatch& golden) {
    return golden.fake_time.substr(1, golden.fake_time.rfind(' ') - 1);
  }

  // A setting of KWin's outputs, as the display settings make it ("output.2.disable").
  bool KScreen(const std::string& setting) {
    auto environment = compositor().WaylandClientEnvironment();
    // Nothing of the test's own session: kscreen-doctor talks to KWin alone.
    environment.insert({{"QT_QPA_PLATFORM", "wayland"},
                        {"HOME", folder_.path().string()},
                        {"DBUS_SESSION_BUS_ADDRESS", ""}});
    ChildProcess doctor({{"/usr/bin/kscreen-doctor", setting}, environment, "", ""});
    int status = -1;
    return doctor.WaitForExit(status, 30000) && status == 0;
  }
  // sway's new output, unplugged before: named afresh, it is put where the old one was.
  bool SwayPlugsTheSecondOutputBack() {
    const auto outputs = folder_.path() / "outputs.json";
    if (!Sway("create_output") || !SwayCommand(compositor(), {"-t", "get_outputs"}, outputs)) {
      return false;
    }
    // Its list in JSON, "name": "WL-n" for each output.
    const std::string listed = ReadFile(outputs).value_or("");
    const std::string key = "\"name\": \"";
    for (std::size_t at = listed.find(key + "WL-"); at != std::string::npos;
         at = listed.find(key + "WL-", at + 1)) {
      const std::size_t start = at + key.size();
      const std::string name = listed.substr(start, listed.find('"', start) - start);
      if (name != "WL-1") return Sway("output " + name + " mode 800x600 position 1280 0");
    }
    return false;
  }

  // The watch saved near the second output's far corner: the change leaves it off every
  // output, it goes flush into the primary's right edge at the same height, and back to its
  // place when the change is undone. The settings file is never written.
  void ExpectMovedOntoThePrimaryAndBack(const std::function<bool()>& change,
                                        const std::function<bool()>& undo) {
    const GoldenWatch golden = GoldenWatchIn(0);
    const int x = Second().x + 700, y = 500;
    const std::string ini = "[LOCATION]\r\nX=" + TwipsText(x) + "\r\nY=" + TwipsText(y) + "\r\n";
    StartWatch(ini, Frozen(golden));
    ASSERT_TRUE(WaitUntil([&] { return GoldenAt(golden, x, y); }, 60s))
        << "not at its place on the second output\n"
        << golden::Text(last_differences_);
    ASSERT_TRUE(change());
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, 1280 - kWatchWidth, y); }))
        << "not flush with the primary's right edge\n"
        << golden::Text(last_differences_);
    EXPECT_TRUE(undo());
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, x, y); }))
        << "not back at its place\n"
        << golden::Text(last_differences_);
    EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini);
  }

  std::vector<std::string> last_differences_;  // of the last GoldenAt, for failure messages
};

// Where a new watch starts, the file never written.
TEST_P(OutputsTest, StartsAtItsPlaceOnTheSecondOutputOrOnThePrimaryWhenItLiesOnNone) {
  const GoldenWatch golden = GoldenWatchIn(0);
  const struct {
    const char* what;
    int saved_x, saved_y;
    int x, y;
  } cases[] = {
      {"100 pixels into the second output", 1380, kWatchY, 1380, kWatchY},
      {"below both outputs, flush into the primary's corner", 1400, 790, 1280 - kWatchWidth,
       800 - kWatchHeight},
  };
  for (const auto& c : cases) {
    const std::string ini =
        "[LOCATION]\r\nX=" + TwipsText(c.saved_x) + "\r\nY=" + TwipsText(c.saved_y) + "\r\n";
    StartWatch(ini, Frozen(golden));
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, c.x, c.y); }, 60s))
        << c.what << "\n"
        << golden::Text(last_differences_);
    tavrik_.Stop();
    EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini) << c.what;
  }
}

// A smaller mode for the second output, as a person picks another resolution.
TEST_P(OutputsTest, SmallerModeBringsTheWatchOntoTheScreenAndTheOldModeBringsItBack) {
  if (GetParam() == CompositorKind::kKWin) {
    GTEST_SKIP() << "KWin's virtual outputs have a single mode each (1280 x 800), which "
                    "kscreen-doctor cannot change";
  }
  ExpectMovedOntoThePrimaryAndBack([&] { return Sway("output WL-2 mode 640x480"); },
                                   [&] { return Sway("output WL-2 mode 800x600"); });
}

// Scale 2 for the second output, which halves its size in the layout: the watch saved near
// its far corner is off it, as after a smaller mode.
TEST_P(OutputsTest, LargerScaleOfItsOutputBringsTheWatchOntoTheScreenAndScaleOneBringsItBack) {
  if (GetParam() == CompositorKind::kSway) {
    GTEST_SKIP() << "grim draws the scale 1 output smoothed into its scale 2 picture of both "
                    "outputs, so no screenshot of sway shows the watch's pixels exactly there";
  }
  const auto scale = [&](int factor) {
    return GetParam() == CompositorKind::kKWin
               ? KScreen("output.2.scale." + std::to_string(factor))
               : Sway("output WL-2 scale " + std::to_string(factor));
  };
  ExpectMovedOntoThePrimaryAndBack([&] { return scale(2); }, [&] { return scale(1); });
}

// The second output taken away, as a monitor unplugged or switched off: the compositor closes
// the watch's surface there.
TEST_P(OutputsTest, GoneOutputBringsTheWatchOntoTheOtherAndItsReturnBringsItBack) {
  if (GetParam() == CompositorKind::kKWin) {
    ExpectMovedOntoThePrimaryAndBack([&] { return KScreen("output.2.disable"); },
                                     [&] { return KScreen("output.2.enable"); });
  } else {
    ExpectMovedOntoThePrimaryAndBack([&] { return compositor().UnplugOutput("WL-2"); },
                                     [&] { return SwayPlugsTheSecondOutputBack(); });
  }
}

// The zone changed under the running watch, in a mount namespace of its own: a bind mount over
// its /etc/localtime from outside, from Tokyo, where the faked start reads 19:10:15, to UTC, where
// it is 10:10:15.
class SwayZoneTest : public WaylandWatchTest {
 protected:
  std::string ZoneCopy(const char* zone) {
    const auto copy = folder_.path() / ("zone-" + std::filesystem::path(zone).filename().string());
    std::filesystem::copy_file(SystemFile("/usr/share/zoneinfo") / zone, copy);
    return copy.string();
  }
  bool RunsToSuccess(const std::vector<std::string>& argv) {
    ChildProcess child({argv, {}, "", ""});
    int status = -1;
    return child.WaitForExit(status, 30'000) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_P(SwayZoneTest, TipMovesToTheNewZone) {
  if (!RunsToSuccess({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/true"})) {
    GTEST_SKIP() << "no mount namespace of our own can be made here (it takes root)";
  }
  const std::string tokyo = ZoneCopy("Asia/Tokyo"), utc = ZoneCopy("UTC");
  StartWatch(kPlace, "@2004-05-06 19:10:15",
             {"/usr/bin/unshare", "--propagation", "private", "-m", "/bin/sh", "-c",
              "mount --bind \"$0\" /etc/localtime && exec \"$@\"", tokyo});
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  compositor().MovePointer(kWatchX + 12, kWatchY + 16);
  compositor().MovePointer(kWatchX + 13, kWatchY + 17);
  const Screenshot before = Capture();
  const Rect below{kWatchX - 200, kWatchY + kWatchHeight, 500, 80};
  std::string text;
  const auto tip_reads = [&](const std::string& start) {
    return WaitUntil([&] {
      const Screenshot shot = Capture();
      const std::optional<Rect> tip = ChangedBox(before, shot, below, {});
      if (!tip || tip->height < 10) return false;
      text = ReadTipText(shot.Crop(*tip), *tip);
      return IsTipText(text) && text.rfind(start, 0) == 0;
    });
  };
  ASSERT_TRUE(tip_reads("2004/05/06 19:")) << "not Tokyo's time at the start: \"" << text << "\"";
  // Into the watch's root as well as its namespace: it may run in a system root of its own.
  ASSERT_TRUE(RunsToSuccess({"/usr/bin/nsenter", "-t", std::to_string(tavrik_.pid()), "-m", "-r",
                             "/usr/bin/mount", "--bind", utc, "/etc/localtime"}));
  EXPECT_TRUE(tip_reads("2004/05/06 10:")) << "the tip after the change read \"" << text << "\"";
}
// What a wall clock goes through under the running watch, as on the X11 and Windows builds:
// NTP's and the user's steps, a resume, a daylight-saving change. The faked clock is read
// afresh from a file the case steps, as the wall clock steps while the monotonic one, which
// GLib's timers keep, runs on; the second hand is timed on screenshots, the tip read after.
class WaylandClockTest : public WaylandWatchTest {
 protected:
  void StartAt(const ClockEvent& event) {
    offset_ = OffsetToStartAt(event.start);
    WriteClockOffset(ClockFile(), offset_);
    more_environment_ = {{"FAKETIME_TIMESTAMP_FILE", ClockFile().string()},
                         {"FAKETIME_NO_CACHE", "1"},
                         {"TZ", event.zone}};
    StartWatch(kPlace, "");
  }
  std::filesystem::path ClockFile() const { return folder_.path() / "faked-clock"; }

  // Screenshots of the watch alone: grim's or KWin's whole output takes 30 to 80 ms, a
  // tenth of a second on a loaded machine, and each change is known only to lie between two.
  std::vector<SeenChange> PictureChanges(int count) {
    const Rect watch{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
    return TimedChanges([&] { return compositor().CaptureArea(watch).pixels; }, offset_, count);
  }
  // Moves the wall clock at the middle of a faked second, where the watch waits for its next
  // tick.
  void Step(double seconds) {
    WaitForTheMiddleOfASecond(offset_);
    offset_ += seconds;
    WriteClockOffset(ClockFile(), offset_);
  }

  // The tip read from the screen shows the faked time in the zone: a second while its picture
  // was taken, or the one before when the tick of that second had not yet painted it.
  void ExpectTipShowsTheTime(const std::string& zone) {
    compositor().MovePointer(kWatchX + 12, kWatchY + 16);
    compositor().MovePointer(kWatchX + 13, kWatchY + 17);
    const Screenshot before = Capture();
    const Rect below{kWatchX - 200, kWatchY + kWatchHeight, 500, 80};
    std::string read, wanted;
    const bool shown = WaitUntil([&] {
      const auto first = static_cast<std::int64_t>(std::floor(RealNow() + offset_)) - 1;
      const Screenshot shot = Capture();
      const auto last = static_cast<std::int64_t>(std::floor(RealNow() + offset_));
      const std::optional<Rect> tip = ChangedBox(before, shot, below, {});
      if (!tip || tip->height < 10) return false;
      read = ReadTipText(shot.Crop(*tip), *tip);
      wanted = LocalText(zone, last);
      return ShowsASecondOf(read, zone, first, last);
    });
    EXPECT_TRUE(shown) << "the tip read \"" << read << "\" at " << wanted;
  }

  void LiveThrough(const ClockEvent& event) {
    StartAt(event);
    ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
    // Ticking: two changes seen, so the first tick's drawing is behind us.
    ASSERT_EQ(PictureChanges(1).size(), 2u) << "the watch is not ticking";
    ExpectOnTimeThrough(
        event, [&](int count) { return PictureChanges(count); },
        [&](double seconds) { Step(seconds); });
    ExpectTipShowsTheTime(event.zone);
  }

  double offset_ = 0;
};

// Some of the X11 build's events, enough for each way a wakeup could go wrong: a step back
// within the second, one back and one forward by far, and a zone's own change of offset.
TEST_P(WaylandClockTest, SecondHandKeepsToTheTrueSecondAndTheTipShowsTheTime) {
  const struct {
    const char* name;
    const ClockEvent& event;
  } cases[] = {{"half a second back", kHalfASecondBack},
               {"an hour back", kAnHourBack},
               {"a day forward, as after a resume", kADayForward},
               {"New York falling back", kNewYorkFallBack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveThrough(c.event);
    PointerAway();
    tavrik_.Stop();
  }
}

// The end of a session: a logout or `kill` (SIGTERM), Ctrl+C in the terminal that started it
// (SIGINT) and that terminal closed (SIGHUP) end the watch as its Exit item does, and so does
// the compositor going away; none of them writes the file.
class SwaySessionEndTest : public WaylandWatchTest {
 protected:
  // What a replacement of the file cut short would leave beside it.
  std::vector<std::string> Temporaries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".tmp")) names.push_back(name);
    }
    return names;
  }
  std::optional<int> ExitStatus() {
    int status = 0;
    if (!tavrik_.WaitForExit(status, 20'000)) return std::nullopt;
    return status;
  }
  std::string IniText() { return ReadFile(folder_.path() / "Tavrik.ini").value_or(""); }
};

// The place written as the program never writes it, so that the save of a middle press changes
// the file: first X, then Y.
constexpr char kUnsaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000.0\r\nY=1995.0\r\n";
constexpr char kXSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000\r\nY=1995.0\r\n";
constexpr char kBothSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000\r\nY=1995\r\n";

// Each signal once on a still watch, then at random moments around the save of a middle press:
// GTK's own threads take signals too, and one taken there must not cut the save short.
TEST_P(SwaySessionEndTest, EndRequestsEndTheProgramNormallyAndLeaveAWholeFile) {
  struct Case {
    int signal;
    const char* name;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  constexpr int kPressedTrials = 10;
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> microseconds(0, 20'000);
  for (const Case& c : cases) {
    for (int trial = 0; trial <= kPressedTrials; ++trial) {
      SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
      StartWatch(kUnsaved);
      ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
      const bool pressed = trial > 0;
      if (pressed) {
        compositor().MovePointer(kWatchX + 12, kWatchY + 16);
        compositor().Click(2);
        // Not a wait for anything: the moment of the signal, before, during or after the save.
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
      }
      tavrik_.Signal(c.signal);
      const std::optional<int> status = ExitStatus();
      ASSERT_TRUE(status) << "still running";
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
          << "ended with wait status " << *status;
      EXPECT_TRUE(WaitUntil([&] { return Capture().At(kWatchX + 8, kWatchY + 1) == kPatchColour; }))
          << "the watch still shows";
      const std::string ini = IniText();
      if (pressed) {
        EXPECT_TRUE(ini == kUnsaved || ini == kXSaved || ini == kBothSaved) << ini;
      } else {
        EXPECT_EQ(ini, kUnsaved);
      }
      EXPECT_EQ(Temporaries(), std::vector<std::string>{});
      PointerAway();
    }
  }
}

// The compositor stopped under the watch, as when it crashes or the session drops: its socket
// closes, and the watch ends without a crash, without spinning, and without writing.
TEST_P(SwaySessionEndTest, CompositorGoneEndsTheProgramAndWritesNothing) {
  StartWatch(kUnsaved);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  patch_.reset();  // the test's own X connection goes first, with the compositor's Xwayland
  x_.reset();
  LoseCompositor();
  const std::optional<int> status = ExitStatus();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status)) << "ended with wait status " << *status;
  EXPECT_EQ(IniText(), kUnsaved);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// The watch left alone, its heap allocations counted by the preload library that
// scripts/compare-clocks measures with. Each tick draws a new second into a buffer of the
// watch's own and allocates only what libwayland does for sending and receiving its messages
// (libwayland 1.21 on sway 1.7). GTK's drawing of a frame, as the watch once did each second,
// came to 52 or 53 with GTK 3.24.38 and cairo 1.16: queueing it on the frame clock, GDK's new
// shared-memory buffer, the read-back of the unchanged part and libwayland's blocks.
class SwayTickAllocationsTest : public WaylandWatchTest {
 protected:
  // The 7 of a tick, all libwayland's (two blocks for each of attach, damage and commit, one
  // for reading the buffer's release), and room for five ticks missed between looks at the
  // screen of a loaded machine; GTK drawing each frame, about 52, does not fit.
  static constexpr int kTickAllocations = 9;

  std::optional<std::uint64_t> Allocations() {
    std::array<std::uint64_t, 3> counts{};  // malloc, calloc, realloc
    std::ifstream in(folder_.path() / "heap-allocations", std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(counts.data()), sizeof counts)) return std::nullopt;
    return counts[0] + counts[1] + counts[2];
  }
  bool NextSecondShown() {
    const auto before = WatchPixels();
    return WaitUntil([&] { return WatchPixels() != before; });
  }
};

TEST_P(SwayTickAllocationsTest, ATickAllocatesNoMoreThanItsOwnBufferNeeds) {
  if (std::string_view(TAVRIK_MALLOC_COUNTER).empty()) {
    GTEST_SKIP() << "the allocation counter is built with the benchmarks, which are off";
  }
  more_environment_ = {
      {"LD_PRELOAD", TAVRIK_MALLOC_COUNTER},
      {"TAVRIK_MALLOC_COUNT_FILE", (folder_.path() / "heap-allocations").string()}};
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  // Warm: the first ticks have drawn every hand and whatever is set up on first use.
  for (int second = 0; second < 3; ++second) ASSERT_TRUE(NextSecondShown());
  const auto warm = Allocations();
  ASSERT_TRUE(warm.has_value());
  ASSERT_GT(*warm, 0u) << "the counter saw no start-up: it is not loaded";

  constexpr int kTicks = 20;
  for (int tick = 0; tick < kTicks; ++tick) ASSERT_TRUE(NextSecondShown()) << tick;
  const auto ticked = Allocations();
  ASSERT_TRUE(ticked.has_value());
  EXPECT_LE(*ticked - *warm, std::uint64_t{kTicks} * kTickAllocations)
      << "over " << kTicks << " ticks";
}

// Started without an option, as the desktop entry starts it: the Wayland back-end where the
// compositor offers layer-shell, the X11 one under Xwayland where it does not (mutter), or
// where the Wayland program is not installed.
class BackEndChoiceTest : public SharedCompositorTest {
 protected:
  // tavrik, and tavrik-wayland beside it if `with_wayland`, in a session that names both
  // displays; what it prints goes to the log.
  void StartTavrik(bool with_wayland, const std::vector<std::string>& options = {},
                   const std::string& backend_variable = "") {
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(TAVRIK_EXECUTABLE, folder_.path() / "tavrik", overwrite);
    if (with_wayland) {
      std::filesystem::copy_file(TAVRIK_WAYLAND_EXECUTABLE, folder_.path() / "tavrik-wayland",
                                 overwrite);
    }
    WriteFile(folder_.path() / "Tavrik.ini", kPlace);
    auto environment = compositor().WaylandClientEnvironment();
    // A desktop session names both its displays; the X client environment empties the other.
    for (const auto& [name, value] : compositor().XClientEnvironment()) {
      if (name == "DISPLAY" || name == "XAUTHORITY") environment[name] = value;
    }
    environment["TAVRIK_BACKEND"] = backend_variable;
    std::vector<std::string> argv{(folder_.path() / "tavrik").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    tavrik_.Start({argv, environment, folder_.path().string(), Log().string()});
  }
  std::filesystem::path Log() const { return folder_.path() / "tavrik.log"; }
  // Shown on the screen by whichever back-end runs.
  bool WatchAtItsPlace() {
    const Screenshot shot = compositor().Capture();
    return shot.At(kWatchX + 8, kWatchY + 1) == 0x000000 &&
           shot.At(kWatchX + 12, kWatchY + 2) == 0x808080;
  }

  TempFolder folder_;
  ChildProcess tavrik_;
};

std::string ProcessName(pid_t pid) {
  std::string name = ReadFile("/proc/" + std::to_string(pid) + "/comm").value_or("");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TEST_P(BackEndChoiceTest, LayerShellChoosesTheWaylandBackEndAndItsLackTheX11One) {
  StartTavrik(true);
  const bool layer_shell = GetParam() != CompositorKind::kMutter;
  const std::string wanted = layer_shell ? "tavrik-wayland" : "tavrik";
  EXPECT_TRUE(WaitUntil([&] { return WatchAtItsPlace(); })) << "no watch at its place";
  EXPECT_EQ(ProcessName(tavrik_.pid()), wanted);
}

// tavrik installed without tavrik-wayland: the X11 program, with no word of what is missing.
TEST_P(BackEndChoiceTest, WithoutTheWaylandProgramTheX11OneRunsQuietly) {
  StartTavrik(false);
  EXPECT_TRUE(WaitUntil([&] { return WatchAtItsPlace(); })) << "no watch at its place";
  EXPECT_EQ(ProcessName(tavrik_.pid()), "tavrik");
  EXPECT_EQ(ReadFile(Log()).value_or("(no log)"), "");
}

// Forced, by the option or the variable, the missing Wayland program is a failure in one line.
TEST_P(BackEndChoiceTest, ForcedWaylandWithoutTheWaylandProgramSaysSoAndFails) {
  struct Case {
    std::vector<std::string> options;
    std::string variable;
  };
  for (const Case& c : {Case{{"--backend=wayland"}, ""}, Case{{}, "wayland"}}) {
    SCOPED_TRACE(c.options.empty() ? "TAVRIK_BACKEND=" + c.variable : c.options[0]);
    StartTavrik(false, c.options, c.variable);
    int status = -1;
    ASSERT_TRUE(tavrik_.WaitForExit(status, 20000)) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_EQ(ReadFile(Log()).value_or(""),
              "tavrik: the Wayland back-end (tavrik-wayland) is not installed; run tavrik "
              "--backend=x11\n");
  }
}

INSTANTIATE_TEST_SUITE_P(, BackEndChoiceTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin,
                                           CompositorKind::kMutter),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, WaylandWatchTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, WaylandClockTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, KWinGrantTest, ::testing::Values(CompositorKind::kKWin),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, SwayZoneTest, ::testing::Values(CompositorKind::kSway),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, SwaySessionEndTest, ::testing::Values(CompositorKind::kSway),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, SwayTickAllocationsTest, ::testing::Values(CompositorKind::kSway),
                         CompositorSuffix);

INSTANTIATE_TEST_SUITE_P(, OutputsTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

}  // namespace
}  // namespace e2e
