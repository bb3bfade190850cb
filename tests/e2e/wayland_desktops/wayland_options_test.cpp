// The watch's options in the native Wayland back-end, as a person meets them on sway and KWin:
// where it stands among native windows (above them, below a fullscreen one, on the desktop),
// presses going through it to the window beneath with a second start taking them back,
// locked in place, and translucent over a window. Each compositor starts once for the suite,
// and once more with two outputs for the fullscreen window on the other one.
#include "driver/shared_compositor.h"  // GoogleTest before anything of X11's

#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/screen_boxes.h"
#include "driver/sway_socket.h"
#include "driver/wait.h"
#include "golden_picture.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The watch at (600, 400) in layout pixels, which every window of kWindowSize covers wherever
// the compositor places it on the 1280 x 800 output.
constexpr int kWatchX = 600, kWatchY = 400;
constexpr char kPlace[] = "[LOCATION]\r\nX=9000\r\nY=6000\r\n";
constexpr int kWindowWidth = 1000, kWindowHeight = 700;
constexpr std::uint32_t kWindowColour = 0x2060A0;
// A pixel of the face that no hand crosses, well inside the outline.
constexpr int kFaceX = 6, kFaceY = 16;

std::string WithOptions(const std::string& options) {
  return std::string(kPlace) + "[OPTIONS]\r\n" + options;
}

// The black theme's golden, its faked time standing still so that every start shows it.
GoldenWatch StillGolden() {
  GoldenWatch golden = GoldenWatchIn(0);
  golden.fake_time = golden.fake_time.substr(1, golden.fake_time.rfind(' ') - 1);
  return golden;
}

// The number of "press" lines a solid window has printed.
int PressesIn(const std::filesystem::path& log) {
  std::istringstream lines(ReadFile(log).value_or(""));
  int presses = 0;
  for (std::string line; std::getline(lines, line);) presses += line.starts_with("press ");
  return presses;
}

// How many times a solid window has told it got the key of that name (the Shift held for a
// menu is told too, and is no sign that a later key arrived).
int KeysIn(const std::filesystem::path& log, const std::string& name) {
  std::istringstream lines(ReadFile(log).value_or(""));
  int keys = 0;
  for (std::string line; std::getline(lines, line);) keys += line == "key " + name;
  return keys;
}

class WaylandOptionsTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    for (const char* built : {TAVRIK_EXECUTABLE, TAVRIK_WAYLAND_EXECUTABLE}) {
      const std::filesystem::path from = built;
      std::filesystem::copy_file(from, folder_.path() / from.filename());
    }
    PointerAway();
  }
  void TearDown() override {
    tavrik_.Stop();
    window_.Stop();
  }

  Screenshot Capture() { return compositor().Capture(); }
  void PointerAway() { compositor().MovePointer(2, Compositor::kHeight - 4); }
  std::optional<std::string> Ini(const std::string& key) {
    return IniValue(ReadFile(folder_.path() / "Tavrik.ini"), key);
  }

  std::map<std::string, std::string> WatchEnvironment() {
    auto environment = compositor().WaylandClientEnvironment();
    environment.insert({{"TZ", "UTC"},
                        {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                        {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                        {"FAKETIME", golden_.fake_time},
                        {"DISPLAY", ""}});
    // sway's IPC socket, as a session started by sway names it to its programs.
    if (GetParam() == CompositorKind::kSway) environment["SWAYSOCK"] = SwaySocket(compositor());
    return environment;
  }
  std::vector<std::string> WatchCommand() {
    return {(folder_.path() / "tavrik").string(), "--backend=wayland"};
  }
  void StartWatch(const std::string& ini) {
    WriteFile(folder_.path() / "Tavrik.ini", ini);
    tavrik_.Start({WatchCommand(), WatchEnvironment(), folder_.path().string(),
                   (folder_.path() / "tavrik.log").string()});
  }

  // Whether the screen shows exactly the watch's pixels at its place.
  bool WatchShown() {
    const Screenshot shot = Capture();
    return golden::Differences(golden_.picture, shot.Crop({kWatchX, kWatchY, kWatchWidth,
                                                           kWatchHeight}),
                               kWatchWidth)
        .empty();
  }
  // Whether the window shows over all of the watch's box.
  bool WatchCovered() {
    const Screenshot shot = Capture();
    for (const std::uint32_t pixel : shot.Crop({kWatchX, kWatchY, kWatchWidth, kWatchHeight})) {
      if (pixel != kWindowColour) return false;
    }
    return true;
  }

  // A native window of one colour over the watch's place; its presses go to its log. Given an
  // output, it goes fullscreen there rather than on its own.
  void OpenWindow(std::optional<Rect> fullscreen_on = std::nullopt) {
    auto environment = compositor().WaylandClientEnvironment();
    environment["GDK_BACKEND"] = "wayland";
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", kWindowColour);
    std::vector<std::string> command{TAVRIK_SOLID_WINDOW, "Beneath", hex,
                                     std::to_string(kWindowWidth), std::to_string(kWindowHeight)};
    if (fullscreen_on) {
      command.push_back(std::to_string(fullscreen_on->x + fullscreen_on->width / 2) + "," +
                        std::to_string(fullscreen_on->y + fullscreen_on->height / 2));
    }
    window_.Start({command, environment, "", WindowLog().string()});
  }
  std::filesystem::path WindowLog() const { return folder_.path() / "window.log"; }
  // The window's colour where nothing covers it, beside the watch.
  bool WindowShown() {
    const Screenshot shot = Capture();
    return shot.At(kWatchX - 20, kWatchY) == kWindowColour &&
           shot.At(kWatchX + kWatchWidth + 20, kWatchY + kWatchHeight) == kWindowColour;
  }

  // Right-clicks the watch's face, with Shift held if `shift`, and returns the box of the menu
  // that opens below the pointer, once it stands still.
  std::optional<Rect> OpenMenu(bool shift) {
    const Screenshot before = Capture();
    compositor().MovePointer(kWatchX + 12, kWatchY + 16);
    if (shift) compositor().PressKey(KEY_LEFTSHIFT);
    compositor().Click(3);
    const Rect below{kWatchX + 12, kWatchY + 16 + 2, 500, 380};
    std::optional<Rect> menu;
    WaitUntil([&] {
      menu = ChangedBox(before, Capture(), below);
      return menu && menu->width > 60 && menu->height > 60;
    });
    if (menu) WaitUntil([&] { return ChangedBox(before, Capture(), below) == *menu; });
    // Let go once the menu shows, as a person lets go of Shift.
    if (shift) compositor().ReleaseKey(KEY_LEFTSHIFT);
    return menu;
  }
  // A click on the window beside the watch, left of the menu, which closes it. (sway keeps
  // a click on its own title bars and borders from the clients, and from the menu's grab.)
  bool CloseMenu(const Rect& menu) {
    const Screenshot shown = Capture();
    compositor().MovePointer(kWatchX - 20, kWatchY);
    compositor().Click(1);
    PointerAway();
    return WaitUntil([&] { return Capture().At(menu.x + menu.width / 2, menu.y + 8) !=
                                  shown.At(menu.x + menu.width / 2, menu.y + 8); });
  }

  // Where the watch's click-through socket is, in the compositor's runtime folder.
  std::filesystem::path SocketFolder() {
    return std::filesystem::path(compositor().WaylandClientEnvironment().at("XDG_RUNTIME_DIR")) /
           "tavrik";
  }

  GoldenWatch golden_ = StillGolden();
  TempFolder folder_;
  ChildProcess tavrik_;
  ChildProcess window_;
};

// Each layer over a normal window and a fullscreen one: above all, the watch shows over both;
// below fullscreen, over the normal window only, and again once it leaves fullscreen; on the
// desktop, under both.
TEST_P(WaylandOptionsTest, EachLayerStandsWhereItSaysAmongNormalAndFullscreenWindows) {
  const struct {
    const char* layer;  // LAYER, or none
    bool over_normal, over_fullscreen;
  } cases[] = {{nullptr, true, true}, {"BELOWFULLSCREEN", true, false}, {"DESKTOP", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer ? c.layer : "no LAYER");
    StartWatch(c.layer ? WithOptions(std::string("LAYER=") + c.layer + "\r\n") : kPlace);
    ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
    // A window opened over it, as a person opens one.
    OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return WindowShown(); })) << "the window does not show";
    const auto expect_over = [&](bool over, const char* what) {
      EXPECT_TRUE(WaitUntil([&] { return over ? WatchShown() : WatchCovered(); }))
          << (over ? "covered by " : "shown over ") << what;
    };
    expect_over(c.over_normal, "the normal window");
    window_.Signal(SIGUSR1);
    expect_over(c.over_fullscreen, "the fullscreen window");
    window_.Signal(SIGUSR2);
    expect_over(c.over_normal, "the window back from fullscreen");
    window_.Stop();
    tavrik_.Stop();
  }
}

// Click-through: a press on an opaque pixel of the watch reaches the window beneath; garbage
// and a flood on the way back change nothing; a second start gives the pointer back and ends.
TEST_P(WaylandOptionsTest, ClickThroughLetsPressesByAndASecondStartTakesThemBack) {
  OpenWindow();
  ASSERT_TRUE(WaitUntil([&] { return WindowShown(); })) << "the window does not show";
  const std::string ini = WithOptions("CLICKTHROUGH=TRUE\r\n");
  StartWatch(ini);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
  const auto press_reaches_window = [&] {
    const int before = PressesIn(WindowLog());
    compositor().MovePointer(kWatchX + kFaceX, kWatchY + kFaceY);
    compositor().Click(1);
    PointerAway();
    return WaitUntil([&] { return PressesIn(WindowLog()) > before; }, 5s);
  };
  EXPECT_TRUE(press_reaches_window()) << "the press on the face did not reach the window";

  std::filesystem::path socket_path;
  for (const auto& entry : std::filesystem::directory_iterator(SocketFolder())) {
    socket_path = entry.path();
  }
  ASSERT_FALSE(socket_path.empty()) << "the watch listens on no socket";
  {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
    const auto to = reinterpret_cast<const sockaddr*>(&address);
    for (const std::string& garbage :
         {std::string(), std::string("TAVRIK CLICKS BACK"), std::string("TAVRIK CLICKS BACK\n\n"),
          std::string("tavrik clicks back\n"), std::string(4000, 'x')}) {
      sendto(fd, garbage.data(), garbage.size(), 0, to, sizeof address);
    }
    const std::string flood(512, '\n');
    for (int i = 0; i < 5000; ++i) {
      sendto(fd, flood.data(), flood.size(), MSG_DONTWAIT, to, sizeof address);
    }
    close(fd);
  }
  EXPECT_TRUE(press_reaches_window()) << "garbage on the socket changed the watch";
  EXPECT_TRUE(tavrik_.Running());
  EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini);

  // The second start, as a person starts Tavrik again from the desktop's menu.
  ChildProcess again({WatchCommand(), WatchEnvironment(), folder_.path().string(), ""});
  int status = -1;
  ASSERT_TRUE(again.WaitForExit(status, 20000)) << "the second start did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(WaitUntil([&] { return Ini("CLICKTHROUGH") == "FALSE"; }));
  EXPECT_TRUE(tavrik_.Running());
  // The watch takes the press now, and the window gets none; the menu it opens shows.
  const int before = PressesIn(WindowLog());
  compositor().MovePointer(kWatchX + kFaceX, kWatchY + kFaceY);
  compositor().Click(3);
  const Rect below{kWatchX + kFaceX, kWatchY + kFaceY + 4, 60, 60};
  EXPECT_TRUE(WaitUntil([&] {
    for (const std::uint32_t pixel : Capture().Crop(below)) {
      if (pixel == kWindowColour) return false;
    }
    return true;
  })) << "no menu under the pointer";
  EXPECT_EQ(PressesIn(WindowLog()), before) << "the press went through the watch";
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(socket_path); }));
}

// Locked: a left drag leaves the watch and its settings file where they were.
TEST_P(WaylandOptionsTest, LockedWatchStaysWhereItIsAndSoDoesItsFile) {
  const std::string ini = WithOptions("LOCK=TRUE\r\n");
  StartWatch(ini);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
  compositor().DragWithLeftButton(kWatchX + 12, kWatchY + 16, 90, 50);
  PointerAway();
  // What an unlocked watch shows of a drag comes at once; given that time and more.
  EXPECT_FALSE(WaitUntil([&] { return !WatchShown(); }, 2s)) << "the watch moved";
  EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini);
}

// Opacity: each pixel of the outline is the watch's colour blended with the window beneath at
// the chosen alpha, and outside the outline the window shows as it is.
TEST_P(WaylandOptionsTest, TranslucentWatchBlendsEveryOutlinePixelWithTheWindowBeneath) {
  OpenWindow();
  ASSERT_TRUE(WaitUntil([&] { return WindowShown(); })) << "the window does not show";
  const Rect area{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
  for (const int percent : {80, 60, 40}) {
    SCOPED_TRACE(percent);
    StartWatch(WithOptions("OPACITY=" + std::to_string(percent) + "\r\n"));
    const double alpha = percent / 100.0;
    std::string worst;
    const bool blended = WaitUntil([&] {
      worst = BlendedAmiss(golden_.picture, Capture().Crop(area), kWindowColour, alpha);
      return worst.empty();
    }, 30s);
    EXPECT_TRUE(blended) << worst;
    tavrik_.Stop();
  }
}

// Shift+right-click: the same menu with one more item, the options; a plain right-click
// shows the menu as it was, one item shorter.
TEST_P(WaylandOptionsTest, ShiftRightClickShowsTheMenuWithTheOptionsItem) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
  OpenWindow();
  ASSERT_TRUE(WaitUntil([&] { return WindowShown(); })) << "the window does not show";
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch is not over the window";
  const auto plain = OpenMenu(false);
  ASSERT_TRUE(plain) << "no menu at the pointer";
  ASSERT_TRUE(CloseMenu(*plain)) << "the menu did not close";
  const auto with_options = OpenMenu(true);
  ASSERT_TRUE(with_options) << "no menu at the pointer with Shift held";
  // One item more: its row is the height of the others' (four items, three separators).
  EXPECT_GT(with_options->height, plain->height) << "the plain menu came with Shift held";
  EXPECT_LE(with_options->height, plain->height + plain->height / 3);

  // Its third item, the options, and their third, on the desktop, by the pointer (sway gives
  // the menu of a surface without the keyboard's focus no keys): the watch goes under the
  // window at once, the surface it has kept.
  const Screenshot one_menu = Capture();
  const auto options = HoverMenuItem(compositor(), *with_options, 2);
  ASSERT_TRUE(options) << "the menu has no third item";
  const Rect right_of{with_options->x + with_options->width - 4, with_options->y - 60, 400, 400};
  std::optional<Rect> submenu;
  ASSERT_TRUE(WaitUntil([&] {
    submenu = ChangedBox(one_menu, Capture(), right_of, *with_options);
    return submenu && submenu->height > 40;
  })) << "no options submenu";
  WaitUntil([&] { return ChangedBox(one_menu, Capture(), right_of, *with_options) == *submenu; });
  // Along the options' row into the submenu, then down to its third item.
  compositor().MovePointer(submenu->x + submenu->width / 2, options->second);
  ASSERT_TRUE(HoverMenuItem(compositor(), *submenu, 2)) << "the options have no third item";
  compositor().Click(1);
  EXPECT_TRUE(WaitUntil([&] { return Ini("LAYER") == "DESKTOP"; }))
      << ReadFile(folder_.path() / "Tavrik.ini").value_or("(no file)");
  EXPECT_TRUE(WaitUntil([&] { return WatchCovered(); })) << "the watch stays over the window";

  // On the desktop with nothing over it, the Shift menu still holds the options.
  window_.Stop();
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  const auto from_desktop = OpenMenu(true);
  ASSERT_TRUE(from_desktop) << "no menu at the pointer on the desktop";
  // Its box over the desktop's background may differ by a line of shadow from the one over
  // the window, far less than an item's row.
  EXPECT_GT(from_desktop->height, (plain->height + with_options->height) / 2)
      << "the plain menu came on the desktop";
}

// The keyboard stays with the window a person types into: after a right-click on the watch,
// plain or with Shift, and an item chosen in its menu, and after a left click on it, a key
// still reaches the window.
TEST_P(WaylandOptionsTest, ClicksOnTheWatchLeaveTheKeyboardWithTheWindow) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
  OpenWindow();
  ASSERT_TRUE(WaitUntil([&] { return WindowShown(); })) << "the window does not show";
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch is not over the window";
  int keys = 0;
  const auto key_reaches_window = [&](std::chrono::milliseconds within = 5s) {
    compositor().PressKey(KEY_A);
    compositor().ReleaseKey(KEY_A);
    return WaitUntil(
        [&] { return KeysIn(WindowLog(), "a") > keys && (keys = KeysIn(WindowLog(), "a"), true); },
        within);
  };
  ASSERT_TRUE(key_reaches_window()) << "the window has no keyboard to begin with";
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift+right-click" : "right-click");
    const auto menu = OpenMenu(shift);
    ASSERT_TRUE(menu) << "no menu at the pointer";
    // The colours' first, the theme worn.
    const Screenshot one_menu = Capture();
    const auto colours = HoverMenuItem(compositor(), *menu, 0);
    ASSERT_TRUE(colours) << "no colours item";
    const Rect right_of{menu->x + menu->width - 4, menu->y - 60, 400, 400};
    std::optional<Rect> submenu;
    ASSERT_TRUE(WaitUntil([&] {
      submenu = ChangedBox(one_menu, Capture(), right_of, *menu);
      return submenu && submenu->height > 40;
    })) << "no colours submenu";
    WaitUntil([&] { return ChangedBox(one_menu, Capture(), right_of, *menu) == *submenu; });
    compositor().MovePointer(submenu->x + submenu->width / 2, colours->second);
    ASSERT_TRUE(HoverMenuItem(compositor(), *submenu, 0)) << "no first theme";
    compositor().Click(1);
    PointerAway();
    ASSERT_TRUE(WaitUntil([&] {
      return Capture().At(menu->x + menu->width / 2, menu->y + 8) == kWindowColour;
    })) << "the menu did not close";
    EXPECT_TRUE(key_reaches_window()) << "the window lost the keyboard";
  }
  // A left click on the face, which moves nothing. With no menu to wait for, the key may come
  // before the watch has handled the release (measured on KWin 5.27: a key sent at once after
  // it reached the watch, a second one the window), so a person's next key is what counts.
  compositor().MovePointer(kWatchX + kFaceX, kWatchY + kFaceY);
  compositor().Click(1);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return key_reaches_window(1s); }, 20s))
      << "the window lost the keyboard at a left click";
}

// Two outputs of 1280 x 800 side by side, the watch's at (0, 0) and the other right of it: on
// a sway nested in another, which makes the second output while it runs; on KWin a second
// virtual one.
class WaylandOptionsOnTwoOutputsTest : public WaylandOptionsTest {
 protected:
  static constexpr Rect kWatchOutput{0, 0, Compositor::kWidth, Compositor::kHeight};
  static constexpr Rect kOtherOutput{Compositor::kWidth, 0, Compositor::kWidth,
                                     Compositor::kHeight};

  std::unique_ptr<Compositor> StartCompositor() override {
    if (GetParam() == CompositorKind::kKWin) return StartKWin(KWinOptions{.outputs = 2});
    auto sway = StartNestedSway();
    if (!SwayCommand(*sway, {"create_output"}) ||
        !SwayCommand(*sway, {"output WL-2 mode 1280x800 position 1280 0"})) {
      throw std::runtime_error("sway made no second output");
    }
    return sway;
  }
  void SetUp() override {
    WaylandOptionsTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(WaitUntil([&] { return Capture().width == kOtherOutput.x + kOtherOutput.width; }))
        << "the screen does not span both outputs";
  }

  // Whether the window shows over all of that output, its corners and middle.
  bool WindowFills(const Rect& output) {
    const Screenshot shot = Capture();
    const int left = output.x, right = output.x + output.width - 1;
    const int top = output.y, bottom = output.y + output.height - 1;
    for (const auto& [x, y] :
         {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
          std::pair{right, bottom}, std::pair{(left + right) / 2, (top + bottom) / 2}}) {
      if (shot.At(x, y) != kWindowColour) return false;
    }
    return true;
  }

  // A window of its own colour on the other output, made the active one as a person does it;
  // returns it as the screen shows it, frame included.
  std::optional<Rect> OpenActiveWindowOnTheOtherOutput(ChildProcess& window) {
    auto environment = compositor().WaylandClientEnvironment();
    environment["GDK_BACKEND"] = "wayland";
    // KWin 5.27 opens a window on the output under the pointer.
    const int away_x = kOtherOutput.x + kOtherOutput.width - 4, away_y = kOtherOutput.height - 4;
    compositor().MovePointer(away_x, away_y);
    window.Start({{TAVRIK_SOLID_WINDOW, "Followed", "20C060", "300", "200"}, environment, "", ""});
    if (!WaitUntil([&] { return Capture().BoxOf(kFollowedColour).has_value(); })) return {};
    // sway opens it tiled on the focused output; its user floats it onto the other and focuses
    // it, as with swaymsg.
    if (GetParam() == CompositorKind::kSway &&
        !SwayCommand(compositor(), {"[title=\"Followed\"] floating enable, move absolute "
                                    "position 1780 300, focus"})) {
      return {};
    }
    std::optional<Rect> box;
    if (!WaitUntil([&] {
          box = Capture().BoxOf(kFollowedColour);
          return box && box->width == 300 && box->height == 200;
        })) {
      return {};
    }
    if (box->x < kOtherOutput.x && GetParam() == CompositorKind::kKWin) {
      // KWin 6.3 opens it on the first output wherever the pointer is: dragged over with the
      // Meta key held, as KWin's users move a window by any point of it.
      int x = box->x + box->width / 2, y = box->y + box->height / 2;
      compositor().MovePointer(x, y);
      compositor().PressKey(KEY_LEFTMETA);
      compositor().PressButton(1);
      for (int step = 0; step < 32; ++step) compositor().MovePointer(x += 40, y);
      compositor().ReleaseButton(1);
      compositor().ReleaseKey(KEY_LEFTMETA);
      compositor().MovePointer(away_x, away_y);
    }
    if (!WaitUntil([&] {
          box = Capture().BoxOf(kFollowedColour);
          return box && box->width == 300 && box->height == 200 && box->x >= kOtherOutput.x;
        })) {
      return {};
    }
    if (GetParam() == CompositorKind::kKWin) {
      compositor().MovePointer(box->x + box->width / 2, box->y + box->height / 2);
      compositor().Click(1);
      compositor().MovePointer(away_x, away_y);
    }
    const Screenshot shot = Capture();
    return FramedBox(shot, *box, shot.At(away_x, 0), kFollowedColour);
  }

  // Whether those rows of the watch's picture show at that place, pixel for pixel.
  bool WatchRowsAt(const Screenshot& shot, const Rect& place, int first, int last) {
    for (int y = first; y <= last; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = golden_.picture.At(x, y);
        if (want && *want != shot.At(place.x + x, place.y + y)) return false;
      }
    }
    return true;
  }

  static constexpr std::uint32_t kFollowedColour = 0x20C060;
};

// Below fullscreen: a window made fullscreen on the other output leaves the watch shown on its
// own; the same window made fullscreen on the watch's output covers it, on the same desktop.
TEST_P(WaylandOptionsOnTwoOutputsTest, BelowFullscreenIsHiddenOnlyByAFullscreenWindowOnItsOutput) {
  StartWatch(WithOptions("LAYER=BELOWFULLSCREEN\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
  const struct {
    const char* where;
    Rect output;
    bool watch_shown;
  } cases[] = {{"on the other output", kOtherOutput, true},
               {"on the watch's output", kWatchOutput, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    OpenWindow(c.output);
    // Mapped before it asks for fullscreen, as a player's window is before its key is pressed.
    ASSERT_TRUE(WaitUntil([&] { return Capture().BoxOf(kWindowColour).has_value(); }))
        << "the window does not show";
    window_.Signal(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] { return WindowFills(c.output); })) << "not fullscreen there";
    if (c.watch_shown) {
      EXPECT_TRUE(WatchShown()) << "hidden by the fullscreen window";
      // What the compositor makes of a fullscreen window it shows at once; given that and more.
      EXPECT_FALSE(WaitUntil([&] { return !WatchShown(); }, 2s))
          << "hidden by the fullscreen window";
    } else {
      EXPECT_TRUE(WaitUntil([&] { return WatchCovered(); })) << "shown over the fullscreen window";
    }
    window_.Stop();
  }
}

// Follow mode takes the watch onto the active window on the other output, and its layer goes
// with it: above all, the whole watch shows over the window; on the desktop, only the rows
// above the window's top edge show, and the window covers the rest as it does with no watch.
TEST_P(WaylandOptionsOnTwoOutputsTest, FollowModeTakesTheWatchAndItsLayerOntoTheOtherOutput) {
  const struct {
    const char* layer;  // LAYER, or none
    bool over_window;
  } cases[] = {{nullptr, true}, {"DESKTOP", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer ? c.layer : "no LAYER");
    const std::string fix = std::string("[WATCH]\r\nFIX=TRUE\r\n");
    StartWatch(fix + (c.layer ? WithOptions(std::string("LAYER=") + c.layer + "\r\n") : kPlace));
    ASSERT_TRUE(WaitUntil([&] { return WatchShown(); }, 60s)) << "the watch does not show";
    ChildProcess window;
    const auto outer = OpenActiveWindowOnTheOtherOutput(window);
    ASSERT_TRUE(outer) << "no active window on the other output";
    const Rect parked = WatchParkedOver(*outer);
    // Its strap's rows above the window, which no window covers on any layer.
    const int above = outer->y - parked.y - 1;
    ASSERT_TRUE(WaitUntil([&] { return WatchRowsAt(Capture(), parked, 0, above); }))
        << "not parked at " << Describe(parked) << " over " << Describe(outer);
    EXPECT_FALSE(WatchShown()) << "still at its place on the first output";
    const Screenshot parked_shot = Capture();
    if (c.over_window) {
      EXPECT_TRUE(WatchRowsAt(parked_shot, parked, 0, kWatchHeight - 1)) << "covered by it";
    } else {
      // The window there with the watch gone is what it showed with the watch beneath it.
      tavrik_.Stop();
      ASSERT_TRUE(WaitUntil([&] { return !WatchRowsAt(Capture(), parked, 0, above); }));
      const Rect covered{parked.x, parked.y + above + 1, kWatchWidth, kWatchHeight - above - 1};
      EXPECT_EQ(parked_shot.Crop(covered), Capture().Crop(covered)) << "shown over it";
    }
    tavrik_.Stop();
    window.Stop();
  }
}

INSTANTIATE_TEST_SUITE_P(, WaylandOptionsTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);
INSTANTIATE_TEST_SUITE_P(, WaylandOptionsOnTwoOutputsTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

}  // namespace
}  // namespace e2e
