// The watch's options on a real desktop: locked in place, click-through with its ways back,
// on the desktop under normal windows, below a fullscreen window, and translucent under a
// compositing manager; and the Shift menu that sets them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "driver/test_window.h"
#include "tavrik_test.h"
#include "watch_menu.h"

namespace e2e {
namespace {

// The watch at 300, 200, clear of everything else on the screen.
constexpr char kPlace[] = "[LOCATION]\r\nX=4500\r\nY=3000\r\n";
constexpr int kWatchX = 300, kWatchY = 200;
// A pixel of the face that no hand crosses, well inside the outline.
constexpr int kFaceX = 6, kFaceY = 16;

std::string WithOptions(const std::string& options) {
  return std::string(kPlace) + "[OPTIONS]\r\n" + options;
}

class OptionsTest : public TavrikTest {
 protected:
  std::uint32_t ScreenAt(int x, int y) { return x_.ScreenPixels({x, y, 1, 1}).at(0); }
  // Presses and lets go the button on the watch's pixel with the pointer.
  void ClickWatch(unsigned int button, int x = kFaceX, int y = kFaceY) {
    x_.MovePointer(kWatchX + x, kWatchY + y);
    x_.Click(button);
  }
  bool IniHasValue(const std::string& key, const std::string& value) {
    return WaitUntil([&] { return IniValue(desktop_.IniText(), key) == value; });
  }
  // Whether a right-click on the watch opens its menu there.
  bool MenuOpens(Window watch) {
    WatchMenu menu(desktop_, watch);
    const bool opened = menu.Open(kFaceX, kFaceY).has_value();
    if (opened) menu.Dismiss();
    return opened;
  }
};

// A left drag of a locked watch leaves it, and Tavrik.ini, where they were.
TEST_P(OptionsTest, LockedWatchStaysWhereItIsAndSoDoesItsFile) {
  PointerAway();
  const std::string ini = WithOptions("LOCK=TRUE\r\n");
  const Window watch = desktop_.StartTavrik(ini);
  const Rect start = WatchAt(watch);
  ASSERT_EQ(start, (Rect{kWatchX, kWatchY, kWatchWidth, kWatchHeight}));
  x_.MovePointer(start.x + 12, start.y + 16);
  x_.PressButton(Button1);
  for (int step = 1; step <= 20; ++step) x_.MovePointer(start.x + 12 + 8 * step, start.y + 16 + 4 * step);
  x_.ReleaseButton(Button1);
  // The menu opening on a later right click shows the press has been handled.
  ASSERT_TRUE(MenuOpens(watch));
  EXPECT_EQ(WatchAt(watch), start);
  EXPECT_EQ(desktop_.IniText(), ini);
}

// Shift+right-click: the same menu with one more item, the options, and the options work.
TEST_P(OptionsTest, ShiftMenuHoldsTheOptionsAndItsItemsSetThem) {
  PointerAway();
  const Window watch = desktop_.StartTavrik(kPlace);
  WatchMenu plain(desktop_, watch);
  const auto plain_menu = plain.Open(kFaceX, kFaceY);
  ASSERT_TRUE(plain_menu);
  const int plain_height = x_.Geometry(*plain_menu).value_or(Rect{}).height;
  ASSERT_TRUE(plain.Dismiss());

  WatchMenu with_options(desktop_, watch);
  const auto shift_menu = with_options.OpenWithShift(kFaceX, kFaceY);
  ASSERT_TRUE(shift_menu);
  const int shift_height = x_.Geometry(*shift_menu).value_or(Rect{}).height;
  // One item more: its row is the height of the others' (four items, three separators).
  EXPECT_GT(shift_height, plain_height);
  EXPECT_LE(shift_height, plain_height + plain_height / 3);
  // The third item (the options), its fifth: 位置を固定する.
  constexpr int kOptions = 2, kLock = 4;
  ASSERT_TRUE(with_options.ClickInSubmenu(kOptions, kLock));
  EXPECT_TRUE(IniHasValue("LOCK", "TRUE")) << desktop_.IniText().value_or("(no file)");
  EXPECT_TRUE(WaitUntil([&] { return desktop_.MenuWindows(watch).empty(); }));
}

// Click-through: a press on an opaque pixel reaches the window beneath; garbage and a flood on
// the way back change nothing; Ctrl+Shift held over the watch lets its menu open; a second
// start gives the pointer back and ends.
TEST_P(OptionsTest, ClickThroughLetsPressesByAndASecondStartTakesThemBack) {
  const bool linux_build = GetParam() == Build::kLinux;
  PointerAway();
  TestWindow beneath(x_, "Beneath", {kWatchX - 50, kWatchY - 50, 200, 150});
  const Window watch = desktop_.StartTavrik(WithOptions("CLICKTHROUGH=TRUE\r\n"));
  if (linux_build) {
    ASSERT_TRUE(WaitUntil([&] { return x_.ShapeRectangles(watch, ShapeKind::kInput).empty(); }));
  }
  ASSERT_TRUE(WaitUntil([&] { return ScreenAt(kWatchX + kFaceX, kWatchY + kFaceY) != 0xFFFFFFu; }))
      << "the watch is not shown";
  // Whether presses on the watch's face go by it: on Linux the window beneath gets them. Wine
  // hands a press on its window to no other program, and to none of its own windows beneath
  // either (measured with Wine 8.0: its X window keeps its input area, and a Windows window
  // beneath was not activated), so there the watch only lets it by: no menu opens.
  const auto press_reaches_beneath = [&] {
    if (linux_build) {
      beneath.TakeButtonPress();
      ClickWatch(Button1);
      return WaitUntil([&] { return beneath.TakeButtonPress(); });
    }
    // The watch lets the pointer go once its hook has heard the keys let go, which may come
    // after the press: a right-click that still opened the menu is tried again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickWatch(Button3);
      const bool menu = WaitUntil([&] { return !desktop_.MenuWindows(watch).empty(); },
                                  std::chrono::seconds(2));
      PointerAway();
      if (!menu) return true;
      WatchMenu(desktop_, watch).Dismiss();
    }
    return false;
  };
  EXPECT_TRUE(press_reaches_beneath()) << "the press did not reach the window beneath";

  // Garbage, then a flood, on the way back: the watch stays as it is.
  std::filesystem::path socket_path;
  if (linux_build) {
    const auto folder = desktop_.RuntimeFolder() / "tavrik";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) socket_path = entry.path();
    ASSERT_FALSE(socket_path.empty());
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
    const auto to = reinterpret_cast<const sockaddr*>(&address);
    for (const std::string& garbage : {std::string(), std::string("TAVRIK CLICKS BACK"),
                                       std::string("TAVRIK CLICKS BACK\n\n"),
                                       std::string("tavrik clicks back\n"), std::string(4000, 'x')}) {
      sendto(fd, garbage.data(), garbage.size(), 0, to, sizeof address);
    }
    const std::string flood(512, '\n');
    for (int i = 0; i < 5000; ++i) sendto(fd, flood.data(), flood.size(), MSG_DONTWAIT, to, sizeof address);
    close(fd);
  } else {
    ASSERT_EQ(desktop_.RunWindowsProgram(TAVRIK_WINDOWS_CLICKS_BACK_GARBAGE, {}), 0);
  }
  EXPECT_TRUE(press_reaches_beneath()) << "garbage changed the watch";
  EXPECT_TRUE(desktop_.TavrikRunning());
  EXPECT_EQ(IniValue(desktop_.IniText(), "CLICKTHROUGH"), "TRUE");

  // Ctrl+Shift held over the watch: it takes the pointer, and its menu opens. Then the keys
  // held first, while another program has the keyboard's focus (the watch never takes it), and
  // the pointer moved onto the watch after them.
  for (const bool keys_first : {false, true}) {
    SCOPED_TRACE(keys_first ? "keys first, the focus elsewhere" : "pointer first");
    if (keys_first) {
      x_.Activate(beneath.id());
      ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == beneath.id(); }));
    } else {
      x_.MovePointer(kWatchX + kFaceX, kWatchY + kFaceY);
    }
    x_.HoldKey("Control_L");
    x_.HoldKey("Shift_L");
    if (keys_first) {
      x_.MovePointer(kWatchX - 20, kWatchY + kFaceY);
      x_.MovePointer(kWatchX + kFaceX, kWatchY + kFaceY);
    }
    // A right-click that went through before the watch took the pointer is tried again.
    const bool menu_opened = WaitUntil([&] {
      x_.Click(Button3);
      return WaitUntil([&] { return !desktop_.MenuWindows(watch).empty(); },
                       std::chrono::seconds(2));
    });
    x_.LetGoKey("Shift_L");
    x_.LetGoKey("Control_L");
    EXPECT_TRUE(menu_opened) << "no menu with Ctrl+Shift held";
    if (keys_first) {
      // Escape would go to the program with the focus: a click elsewhere closes the menu.
      PointerAway();
      x_.Click(Button1);
      ASSERT_TRUE(WaitUntil([&] { return desktop_.MenuWindows(watch).empty(); }));
    } else {
      ASSERT_TRUE(WatchMenu(desktop_, watch).Dismiss());
    }
    EXPECT_TRUE(press_reaches_beneath()) << "the watch kept the pointer once the keys were let go";
  }

  // The second start.
  PointerAway();
  EXPECT_EQ(desktop_.StartTavrikAgain(), 0);
  EXPECT_TRUE(IniHasValue("CLICKTHROUGH", "FALSE"));
  EXPECT_TRUE(desktop_.TavrikRunning());
  EXPECT_EQ(x_.FindWindowByTitle("Tavrik"), watch);  // still the one watch
  EXPECT_TRUE(MenuOpens(watch)) << "the watch did not take the pointer back";
  if (linux_build) {
    EXPECT_FALSE(beneath.TakeButtonPress());
  }
  if (linux_build) {
    EXPECT_FALSE(std::filesystem::exists(socket_path));
  }
}

// Stacking: under DESKTOP a normal window opened over the watch covers it; by default it
// does not. "Show desktop" on openbox (_NET_SHOWING_DESKTOP, as a panel's button asks) hides
// the watch under either layer, as it hides every managed window but those of the desktop,
// dock and splash types; once the desktop is no longer shown the watch is back in its layer:
// over the normal window by default, under it on the desktop. Wine has no such request, and
// the Windows shell's "show desktop" belongs to Explorer, which does not run there.
TEST_P(OptionsTest, OnTheDesktopANormalWindowCoversTheWatch) {
  const auto face = [&] { return ScreenAt(kWatchX + kFaceX, kWatchY + kFaceY); };
  const auto showing_desktop = [&] {
    const auto showing = x_.Cardinals(x_.root(), "_NET_SHOWING_DESKTOP");
    return !showing.empty() && showing[0] == 1;
  };
  for (const bool on_desktop : {false, true}) {
    SCOPED_TRACE(on_desktop ? "DESKTOP" : "default");
    PointerAway();
    const Window watch =
        desktop_.StartTavrik(on_desktop ? WithOptions("LAYER=DESKTOP\r\n") : std::string(kPlace));
    ASSERT_TRUE(WaitUntil([&] { return face() != 0xFFFFFFu; }));
    const std::uint32_t shown = face();
    const auto over = desktop_.OpenClientWindow("Over", {kWatchX - 50, kWatchY - 50, 200, 150});
    x_.Activate(over->id());
    const bool covered = WaitUntil([&] { return face() == 0xFFFFFFu; },
                                   std::chrono::seconds(on_desktop ? 10 : 2));
    EXPECT_EQ(covered, on_desktop);
    if (GetParam() == Build::kLinux) {
      // The desktop's own colour, which the watch's face is not.
      constexpr std::uint32_t kDesktopColour = 0x2060A0;
      ASSERT_NE(shown, kDesktopColour);
      XSetWindowBackground(x_.display(), x_.root(), kDesktopColour);
      XClearWindow(x_.display(), x_.root());
      x_.ShowDesktop(true);
      EXPECT_TRUE(WaitUntil([&] { return face() == kDesktopColour; }))
          << "the watch's place shows " << face();
      EXPECT_TRUE(showing_desktop()) << "the watch ended the desktop's showing";
      x_.ShowDesktop(false);
      EXPECT_TRUE(WaitUntil([&] { return face() == (on_desktop ? 0xFFFFFFu : shown); }))
          << "the watch's place shows " << face();
      EXPECT_TRUE(x_.Viewable(watch));
    }
    desktop_.StopTavrik();
  }
}

// Below fullscreen: a fullscreen window on the watch's monitor hides it, and it shows again
// over the normal window "Over" when another window becomes active while the film stays
// fullscreen, and when the film leaves fullscreen. openbox itself stacks a focused fullscreen
// window over windows kept above, the watch as it always was included (measured here too), and
// puts it back among the normal windows once another window on its monitor is focused; under
// this option the watch also goes below the normal windows while the film is active, which the
// window manager's state of the watch shows.
TEST_P(OptionsTest, BelowFullscreenGivesWayToAFullscreenWindowAndComesBack) {
  const auto face = [&] { return ScreenAt(kWatchX + kFaceX, kWatchY + kFaceY); };
  const auto holds = [&](Window w, const char* state) {
    const auto all = x_.AtomNames(w, "_NET_WM_STATE");
    return std::find(all.begin(), all.end(), state) != all.end();
  };
  const auto activate = [&](const ClientWindow& window) {
    x_.Activate(window.id());
    return WaitUntil([&] { return x_.ActiveWindow() == window.id(); });
  };
  for (const bool below_fullscreen : {false, true}) {
    SCOPED_TRACE(below_fullscreen ? "BELOWFULLSCREEN" : "default");
    PointerAway();
    const Window watch = desktop_.StartTavrik(
        below_fullscreen ? WithOptions("LAYER=BELOWFULLSCREEN\r\n") : std::string(kPlace));
    ASSERT_TRUE(WaitUntil([&] { return face() != 0xFFFFFFu; }));
    const std::uint32_t shown = face();
    const auto over = desktop_.OpenClientWindow("Over", {kWatchX - 50, kWatchY - 50, 200, 150});
    auto film = desktop_.OpenFullscreenWindow("Film", {0, 0, kScreenWidth, kScreenHeight});
    EXPECT_TRUE(WaitUntil([&] { return face() == 0xFFFFFFu; })) << "the face shows " << face();
    // Out of the band kept above: kept below on Linux, no longer topmost on Windows.
    const auto left_above = [&] {
      return GetParam() == Build::kLinux ? holds(watch, "_NET_WM_STATE_BELOW")
                                         : !holds(watch, "_NET_WM_STATE_ABOVE");
    };
    EXPECT_EQ(WaitUntil(left_above, std::chrono::seconds(below_fullscreen ? 10 : 1)),
              below_fullscreen);
    // The film, still fullscreen, stops being active: the watch is over "Over" again.
    ASSERT_TRUE(activate(*over));
    EXPECT_TRUE(WaitUntil([&] { return face() == shown; }))
        << "the watch did not come back over Over: " << face();
    EXPECT_TRUE(WaitUntil([&] { return holds(watch, "_NET_WM_STATE_ABOVE"); }));
    // Active again, it hides the watch again.
    ASSERT_TRUE(activate(*film));
    EXPECT_TRUE(WaitUntil([&] { return face() == 0xFFFFFFu; })) << "the face shows " << face();
    if (below_fullscreen) {
      EXPECT_TRUE(WaitUntil(left_above));
    }
    // The film leaves fullscreen; the Windows one ends, as a game quits.
    if (GetParam() == Build::kLinux) {
      x_.SetFullscreen(film->id(), false);
    } else {
      film.reset();
    }
    EXPECT_TRUE(WaitUntil([&] { return face() == shown; })) << "the watch did not come back";
    EXPECT_TRUE(WaitUntil([&] { return holds(watch, "_NET_WM_STATE_ABOVE"); }));
    film.reset();
    desktop_.StopTavrik();
  }
}

// A fullscreen window on the other monitor leaves a below-fullscreen watch above the normal
// window over it on its own monitor; one on its own monitor covers it.
class OptionsMonitorsTest : public ::testing::TestWithParam<Build> {};

TEST_P(OptionsMonitorsTest, FullscreenOnTheOtherMonitorLeavesTheWatchAbove) {
  TavrikDesktop desktop(GetParam(),
                        {"-extension", "RANDR", "+xinerama", "-screen", "1280x800", "-screen",
                         "1280x600"},
                        {{0, 0, 1280, 800}, {1280, 0, 1280, 600}});
  XSession& x = desktop.session();
  x.MovePointer(2, 590);
  desktop.StartTavrik(WithOptions("LAYER=BELOWFULLSCREEN\r\n"));
  const auto face = [&] { return x.ScreenPixels({kWatchX + kFaceX, kWatchY + kFaceY, 1, 1}).at(0); };
  ASSERT_TRUE(WaitUntil([&] { return face() != 0xFFFFFFu; }));
  const auto over = desktop.OpenClientWindow("Over", {kWatchX - 50, kWatchY - 50, 200, 150});
  auto film = desktop.OpenFullscreenWindow("Film", {1280, 0, 1280, 600});
  // Given the time a wrong step would take to show.
  EXPECT_FALSE(WaitUntil([&] { return face() == 0xFFFFFFu; }, std::chrono::seconds(3)))
      << "the watch went under the window over it";
  film.reset();
  const auto own = desktop.OpenFullscreenWindow("Own", {0, 0, 1280, 800});
  EXPECT_TRUE(WaitUntil([&] { return face() == 0xFFFFFFu; }));
}

// How the watch gets onto the monitor of the fullscreen film while the film stays the active
// window, and how it gets back.
enum class Trip {
  // The window manager moves it there and back, on a pager's word or a key binding's.
  kMovedByTheWindowManager,
  // The pointer drags it there. Passing over the watch makes it the active window, so it
  // stays over the film until the film is active again; the window manager moves it back,
  // since a watch under the film is out of the pointer's reach.
  kDraggedThenBackToTheFilm,
  // Follow mode takes it onto the film when the film becomes active, and back onto "Over".
  kFollowMode,
};

struct TripCase {
  const char* name;
  Trip trip;
};

// Below fullscreen looks again whenever the watch may have changed monitor: the film on the
// right hides it there, and back on the left it is over the normal window "Over" again.
// openbox stacks the active fullscreen window over the watch whatever the watch's state, so on
// the film's monitor the state tells that the watch went below; on the way back the screen
// tells it alone, since a watch left below would stay under "Over".
TEST_P(OptionsMonitorsTest, BelowFullscreenLooksAgainWhenTheWatchChangesMonitor) {
  const TripCase cases[] = {
      {"moved by the window manager", Trip::kMovedByTheWindowManager},
      {"dragged, then back to the film", Trip::kDraggedThenBackToTheFilm},
      {"follow mode", Trip::kFollowMode},
  };
  TavrikDesktop desktop(GetParam(),
                        {"-extension", "RANDR", "+xinerama", "-screen", "1280x800", "-screen",
                         "1280x600"},
                        {{0, 0, 1280, 800}, {1280, 0, 1280, 600}});
  XSession& x = desktop.session();
  const auto over = desktop.OpenClientWindow("Over", {kWatchX - 50, kWatchY - 50, 200, 150});
  const auto film = desktop.OpenFullscreenWindow("Film", {1280, 0, 1280, 600});
  constexpr int kOnFilmX = 1900;
  const auto activate = [&](const ClientWindow& window) {
    x.Activate(window.id());
    return WaitUntil([&] { return x.ActiveWindow() == window.id(); });
  };
  const auto holds = [&](Window w, const char* state) {
    const auto all = x.AtomNames(w, "_NET_WM_STATE");
    return std::find(all.begin(), all.end(), state) != all.end();
  };
  // Asked again while the watch is not there: Wine can lose a window manager's move that
  // crosses a restacking of its own, which the Windows build makes in two steps.
  const auto move_frame = [&](Window w, int to_x, int to_y) {
    return WaitUntil([&] {
      x.MoveFrame(w, to_x, to_y);
      return WaitUntil([&] {
        const auto now = x.Geometry(w);
        return now && now->x == to_x && now->y == to_y;
      }, std::chrono::seconds(2));
    });
  };
  for (const TripCase& c : cases) {
    SCOPED_TRACE(c.name);
    x.MovePointer(2, 590);
    const bool follow = c.trip == Trip::kFollowMode;
    const Window watch = desktop.StartTavrik(
        WithOptions("LAYER=BELOWFULLSCREEN\r\n") + (follow ? "[WATCH]\r\nFIX=TRUE\r\n" : ""));
    const auto at = [&] { return x.Geometry(watch).value_or(Rect{}); };
    const auto face = [&] {
      const Rect w = at();
      // Follow mode puts the watch 4 pixels above the film's top edge.
      const auto pixels = x.ScreenPixels({w.x + kFaceX, std::max(w.y, 0) + kFaceY, 1, 1});
      return pixels.empty() ? 0u : pixels[0];
    };
    const auto on_film = [&] { return at().x >= 1280; };
    // Kept below on Linux, no longer topmost on Windows; and back in the band kept above.
    const auto below = [&] {
      return GetParam() == Build::kLinux ? holds(watch, "_NET_WM_STATE_BELOW")
                                         : !holds(watch, "_NET_WM_STATE_ABOVE");
    };
    const auto above = [&] { return holds(watch, "_NET_WM_STATE_ABOVE"); };
    ASSERT_TRUE(activate(follow ? *over : *film));
    ASSERT_TRUE(WaitUntil([&] { return !on_film() && face() != 0xFFFFFFu && above(); }))
        << "the watch does not show over \"Over\": it is at " << Describe(at());

    switch (c.trip) {
      case Trip::kMovedByTheWindowManager:
        ASSERT_TRUE(move_frame(watch, kOnFilmX, kWatchY));
        break;
      case Trip::kDraggedThenBackToTheFilm: {
        x.MovePointer(kWatchX + 12, kWatchY + 16);
        x.PressButton(Button1);
        const bool followed = WaitUntil([&] {
          x.MovePointer(kOnFilmX + 12, kWatchY + 16);
          return at().x == kOnFilmX;
        });
        x.ReleaseButton(Button1);
        ASSERT_TRUE(followed) << "the watch did not follow the pointer";
        // The drop is over once its place is saved; the pointer leaves only then.
        ASSERT_TRUE(WaitUntil([&] {
          return IniValue(desktop.IniText(), "X") == TwipsText(kOnFilmX);
        })) << desktop.IniText().value_or("(no file)");
        x.MovePointer(2, 590);
        EXPECT_TRUE(WaitUntil([&] { return x.ActiveWindow() == watch && face() != 0xFFFFFFu; }))
            << "the watch, active after the pointer passed over it, is not over the film";
        // Back to the film, as a person clicks it; again should the pointer's leaving the
        // watch, still on its way, make the watch active once more.
        ASSERT_TRUE(WaitUntil([&] {
          if (x.ActiveWindow() == film->id()) return true;
          x.MovePointer(1500, 400);
          x.Click(Button1);
          x.MovePointer(2, 590);
          return false;
        }));
        break;
      }
      case Trip::kFollowMode:
        ASSERT_TRUE(activate(*film));
        break;
    }
    EXPECT_TRUE(WaitUntil([&] { return on_film() && face() == 0xFFFFFFu; }))
        << "at " << Describe(at()) << " the screen shows " << face();
    EXPECT_TRUE(WaitUntil(below)) << "the watch was left above the film";

    if (follow) {
      ASSERT_TRUE(activate(*over));
    } else {
      ASSERT_TRUE(move_frame(watch, kWatchX, kWatchY));
    }
    EXPECT_TRUE(WaitUntil([&] { return !on_film() && face() != 0xFFFFFFu; }))
        << "back at " << Describe(at()) << " the watch is still under \"Over\"";
    EXPECT_TRUE(WaitUntil(above));
    desktop.StopTavrik();
  }
}

TAVRIK_TEST_BOTH_BUILDS(OptionsMonitorsTest);

// Opacity: each pixel of the outline that no hand reaches is the watch's colour blended with
// the backdrop at the chosen alpha, the outline as it was.
TEST_P(OptionsTest, TranslucentWatchBlendsEveryOutlinePixelWithTheBackdrop) {
  desktop_.StartCompositingManager();
  TestWindow backdrop(x_, "Backdrop", {kWatchX - 50, kWatchY - 50, 200, 150});
  constexpr std::uint32_t kBackdrop = 0x2060A0;
  XSetWindowBackground(x_.display(), backdrop.id(), kBackdrop);
  XClearWindow(x_.display(), backdrop.id());
  x_.Sync();
  PointerAway();
  const Window opaque = desktop_.StartTavrik(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return !x_.ShapeRectangles(opaque, ShapeKind::kBounding).empty(); }));
  const std::vector<Rect> outline = x_.ShapeRectangles(opaque, ShapeKind::kBounding);
  const Rect area{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
  // The hands move between the starts: what they can reach, within 9 pixels of the pivot, is
  // left out; the rest of the face, the case and the straps stay as they were.
  const auto beyond_hands = [](const Pixel& p) {
    const int dx = p.first - 12, dy = p.second - 16;
    return dx * dx + dy * dy > 81;
  };
  // The opaque watch once it is wholly drawn: Wine 10 shows a new window black until it is
  // painted, so a drawn face alone is no sign of the rest.
  const golden::GoldenPicture drawn = GoldenWatchIn(0).picture;
  std::vector<std::uint32_t> full;
  ASSERT_TRUE(WaitUntil([&] {
    full = x_.ScreenPixels(area);
    for (const Pixel& p : PixelsOf(outline)) {
      const auto colour = drawn.At(p.first, p.second);
      if (beyond_hands(p) && colour && full[p.second * kWatchWidth + p.first] != *colour) {
        return false;
      }
    }
    return true;
  })) << "the opaque watch did not show its picture";
  desktop_.StopTavrik();
  for (const int percent : {80, 60, 40}) {
    SCOPED_TRACE(percent);
    const Window watch = desktop_.StartTavrik(WithOptions("OPACITY=" + std::to_string(percent) + "\r\n"));
    const double alpha = percent / 100.0;
    std::string worst;
    const bool blended = WaitUntil([&] {
      const std::vector<std::uint32_t> shown = x_.ScreenPixels(area);
      for (const Pixel& p : PixelsOf(outline)) {
        if (!beyond_hands(p)) continue;
        const std::size_t i = static_cast<std::size_t>(p.second) * kWatchWidth + p.first;
        for (int shift : {16, 8, 0}) {
          const double watch_part = (full[i] >> shift) & 0xFF, back = (kBackdrop >> shift) & 0xFF;
          const double expected = alpha * watch_part + (1 - alpha) * back;
          if (std::abs(static_cast<double>((shown[i] >> shift) & 0xFF) - expected) > 2) {
            worst = "pixel " + std::to_string(p.first) + "," + std::to_string(p.second);
            return false;
          }
        }
      }
      return true;
    });
    EXPECT_TRUE(blended) << worst;
    EXPECT_EQ(x_.ShapeRectangles(watch, ShapeKind::kBounding), outline);
    desktop_.StopTavrik();
  }
}

TAVRIK_TEST_BOTH_BUILDS(OptionsTest);

}  // namespace
}  // namespace e2e
