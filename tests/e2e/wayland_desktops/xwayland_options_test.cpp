// The watch's options in the Linux build under Xwayland on sway, KWin and mutter, judged on
// the screen: below a focused fullscreen X window and back when it leaves fullscreen or stops
// being active, under a normal X window on the desktop, presses going through it to the X
// window or the native Wayland window beneath, with Ctrl+Shift held or a second start taking
// them back, a locked watch staying put, and translucent over the backdrop. Each compositor
// starts once for the suite. What a compositor does not let the watch do is in kLimits,
// measured: such a case checks that it still is so, and then skips, naming why. Once more,
// sway and KWin start with two outputs, for a fullscreen window on the other one.
#include "wayland_desktops/xwayland_fixture.h"  // GoogleTest before Xlib, whose macros clash

#include "driver/sway_socket.h"

#include <linux/input-event-codes.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

// The watch's place, which the window of kOver covers wherever each compositor puts it: where
// it asks under KWin and mutter, the right half of the output where sway tiles it.
constexpr int kWatchX = 900, kWatchY = 380;
constexpr Rect kOver{140, 50, 1000, 700};
constexpr std::uint32_t kWindowColour = 0x2060A0;
// A pixel of the face that no hand crosses, well inside the outline.
constexpr int kFaceX = 6, kFaceY = 16;

std::string WithOptions(const std::string& options) {
  return IniAt(kWatchX, kWatchY, "[OPTIONS]\r\n" + options);
}

// Whether a hand of the running clock can cover the watch's pixel: within 9 pixels of the
// pivot. The rest of the face, the case and the straps stay as the golden picture has them.
bool HandsReach(int x, int y) {
  const int dx = x - 12, dy = y - 16;
  return dx * dx + dy * dy <= 81;
}

enum class Limited {
  kBelowFullscreen,
  kOnTheDesktop,
  kOpacity,
  kClickThroughToNative,
  kFullscreenWhileInactive,
  kCtrlShift
};

// What a compositor does not let the X11 build's watch do, as measured on Debian 12 (sway 1.7,
// KWin 5.27, mutter 43 with Xwayland 22.1.9) and Debian 13 (sway 1.10, KWin 6.3, mutter 48
// with Xwayland 24.1.6). A limit holds for the compositor's releases before
// `fixed_in_release` (CompositorVersion's numbers; 0: every one), and for the Xwayland
// releases before `fixed_in_xwayland` (0: every one).
constexpr char kNoInputRegionFromShape[] =
    "Xwayland 22.1 gives the watch's surface no input region from its empty X input shape, so "
    "the compositor hands the press on the watch to Xwayland, which passes it to the X window "
    "below the watch in X's stacking (the backdrop under KWin 5.27 and mutter 43; none under "
    "sway 1.7, which tiles the native window beside the backdrop): the native window beneath "
    "gets nothing";
struct Limit {
  CompositorKind compositor;
  Limited what;
  int fixed_in_release;
  const char* measured;
  int fixed_in_xwayland = 0;
};
constexpr Limit kLimits[] = {
    {CompositorKind::kSway, Limited::kOnTheDesktop, 0,
     "sway draws the unmanaged (override-redirect) Xwayland windows over every window it "
     "manages, whatever their X stacking; the watch is one of them on sway, which would centre "
     "and enlarge it as a managed window: lowered, it still shows over the window"},
    {CompositorKind::kSway, Limited::kFullscreenWhileInactive, 0,
     "sway lets no other window of the workspace be the active one while a window is "
     "fullscreen there: it leaves a pager's _NET_ACTIVE_WINDOW unanswered then, and its own "
     "focus command, as a key binding gives it, takes the window out of fullscreen"},
    {CompositorKind::kSway, Limited::kClickThroughToNative, 0, kNoInputRegionFromShape, 24},
    {CompositorKind::kKWin, Limited::kClickThroughToNative, 0, kNoInputRegionFromShape, 24},
    {CompositorKind::kMutter, Limited::kClickThroughToNative, 0, kNoInputRegionFromShape, 24},
    {CompositorKind::kSway, Limited::kCtrlShift, 110,
     "sway 1.7 with Xwayland 22.1 passes none of the seat's keys (the rig's virtual keyboard) "
     "to Xwayland: the active X window gets no key either, so the watch never hears Ctrl+Shift"},
};

const Limit* LimitOf(CompositorKind compositor, Limited what, int xwayland_major) {
  const int release = CompositorVersion(compositor);
  for (const Limit& limit : kLimits) {
    if (limit.compositor == compositor && limit.what == what &&
        (limit.fixed_in_release == 0 || release < limit.fixed_in_release) &&
        (limit.fixed_in_xwayland == 0 || xwayland_major < limit.fixed_in_xwayland)) {
      return &limit;
    }
  }
  return nullptr;
}

// Whether each compositor, with no option set, leaves the watch (kept above) over a focused
// fullscreen X window, and why where it does not.
struct DefaultOverFullscreen {
  CompositorKind compositor;
  bool over;
  const char* why;
};
constexpr DefaultOverFullscreen kDefaultOverFullscreen[] = {
    {CompositorKind::kSway, true, ""},
    {CompositorKind::kKWin, false,
     "KWin stacks the focused fullscreen window in a layer above the windows kept above, as "
     "the window manager specification's notes suggest"},
    {CompositorKind::kMutter, true, ""},
};

class XwaylandOptionsTest : public XwaylandTest {
 protected:
  const Limit* LimitHere(Limited what) {
    return LimitOf(GetParam(), what, XwaylandMajor(x_->display()));
  }

  // Whether the screen shows the watch's pixels at its place, what the hands reach aside.
  bool WatchShown() {
    const std::vector<std::uint32_t> shown =
        Shot().Crop({kWatchX, kWatchY, kWatchWidth, kWatchHeight});
    for (int y = 0; y < kWatchHeight; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto watch = golden_.picture.At(x, y);
        if (!watch || HandsReach(x, y)) continue;
        if (shown[static_cast<std::size_t>(y) * kWatchWidth + x] != *watch) return false;
      }
    }
    return true;
  }
  // Waits for the watch's menu to open at a right-click on its face, clicked again while it
  // does not, as a press the compositor handed elsewhere is tried again; false if it never does.
  bool MenuOpensAtTheFace(std::chrono::milliseconds deadline = 10s) {
    PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
    return WaitUntil(
        [&] {
          compositor().Click(3);
          return WaitUntil([&] { return ViewableMenu().has_value(); }, 2s);
        },
        deadline);
  }
  // Whether the window shows over all of the watch's box.
  bool WatchCovered() {
    for (const std::uint32_t pixel : Shot().Crop({kWatchX, kWatchY, kWatchWidth, kWatchHeight})) {
      if (pixel != kWindowColour) return false;
    }
    return true;
  }
  // Waits for the watch to stand over the window, or under it; over, it must stay so for the
  // time a compositor takes to restack.
  bool WatchStands(bool over) {
    if (!over) return WaitUntil([&] { return WatchCovered(); });
    return WaitUntil([&] { return WatchShown(); }) &&
           !WaitUntil([&] { return WatchCovered(); }, 3s);
  }
  // The window's colour where nothing covers it, beside the watch.
  bool WindowShown() {
    const Screenshot shot = Shot();
    return shot.At(kWatchX - 20, kWatchY) == kWindowColour &&
           shot.At(kWatchX + kWatchWidth + 20, kWatchY + kWatchHeight) == kWindowColour;
  }
  // Whether the window shows in the output's corners (the pointer rests in the fourth).
  bool FillsTheOutput() {
    const Screenshot shot = Shot();
    return shot.At(2, 2) == kWindowColour && shot.At(kWidth - 2, 2) == kWindowColour &&
           shot.At(2, kHeight - 2) == kWindowColour;
  }
  // Makes the X window the active one as a pager asks, and on sway as its focus command
  // (a key binding's) does too, since sway answers no pager while a window is fullscreen;
  // false if it never becomes so.
  bool MakeActive(Window window) {
    return WaitUntil(
        [&] {
          if (x_->ActiveWindow() == window) return true;
          x_->Activate(window);
          if (GetParam() == CompositorKind::kSway) {
            SwayCommand(compositor(), {"[id=" + std::to_string(window) + "] focus"});
          }
          return WaitUntil([&] { return x_->ActiveWindow() == window; }, 1s);
        },
        10s);
  }
  // Opens a normal window over the watch, as a person opens one, and waits for it to show
  // and be the active window.
  // sway 1.10 now and then never shows an X window it was given, as the fixture's backdrop
  // finds: the window is opened afresh then.
  std::unique_ptr<XClient> OpenWindowOver() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      auto window = std::make_unique<XClient>(*x_, kOver, XClient::Size::kResizable, kWindowColour);
      const bool shown = WaitUntil(
          [&] {
            if (x_->ActiveWindow() != window->id()) x_->Activate(window->id());
            return x_->ActiveWindow() == window->id() && WindowShown();
          },
          10s);
      if (shown) return window;
    }
    throw std::runtime_error("the window over the watch does not show, or is not active");
  }
  std::optional<Rect> ViewableMenu() {
    const auto menu = x_->FindViewableWindowOfType("_NET_WM_WINDOW_TYPE_MENU");
    if (!menu) return std::nullopt;
    return x_->Geometry(*menu);
  }

  // The black theme's golden at the faked start.
  const GoldenWatch golden_ = GoldenWatchIn(0);
};

// By default the watch stays over a focused fullscreen X window where the compositor keeps a
// window kept above over it; below fullscreen, the fullscreen window covers it and takes the
// presses there, and the watch shows again over the window once that leaves fullscreen.
TEST_P(XwaylandOptionsTest, BelowFullscreenGivesWayToAFocusedFullscreenXWindowAndComesBack) {
  bool default_over = true;
  for (const auto& d : kDefaultOverFullscreen) {
    if (d.compositor != GetParam()) continue;
    default_over = d.over;
    if (!d.over) RecordProperty("default", d.why);
  }
  const Limit* limit = LimitHere(Limited::kBelowFullscreen);
  const struct {
    const char* layer;  // LAYER, or none
    bool over_fullscreen;
  } cases[] = {{nullptr, default_over}, {"BELOWFULLSCREEN", limit != nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer ? c.layer : "no LAYER");
    StartTavrik(
        c.layer ? WithOptions(std::string("LAYER=") + c.layer + "\r\n") : IniAt(kWatchX, kWatchY),
        golden_.fake_time);
    ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
    auto film = OpenWindowOver();
    EXPECT_TRUE(WatchStands(true)) << "under the normal window";
    x_->SetFullscreen(film->id(), true);
    ASSERT_TRUE(WaitUntil([&] { return FillsTheOutput(); })) << "the window did not go fullscreen";
    EXPECT_TRUE(WatchStands(c.over_fullscreen))
        << (c.over_fullscreen ? "under" : "over") << " the focused fullscreen window";
    if (!c.over_fullscreen) {
      // Covered, the watch takes no press there: the fullscreen window gets it.
      film->TakePress();
      PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
      compositor().Click(1);
      EXPECT_TRUE(WaitUntil([&] { return film->TakePress(); }, 5s))
          << "a press on the covered watch's place did not reach the fullscreen window";
      PointerAway();
    }
    x_->SetFullscreen(film->id(), false);
    ASSERT_TRUE(WaitUntil([&] { return !FillsTheOutput() && WindowShown(); }))
        << "the window did not leave fullscreen";
    EXPECT_TRUE(WatchStands(true)) << "under the window back from fullscreen";
    film.reset();
    StopTavrik();
  }
  if (limit) GTEST_SKIP() << limit->measured;
}

// On the desktop: a normal X window opened over the watch covers it.
TEST_P(XwaylandOptionsTest, OnTheDesktopANormalXWindowCoversTheWatch) {
  const Limit* limit = LimitHere(Limited::kOnTheDesktop);
  StartTavrik(WithOptions("LAYER=DESKTOP\r\n"), golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  const auto over = OpenWindowOver();
  EXPECT_TRUE(WatchStands(limit != nullptr)) << (limit ? "no longer so: " : "not covered");
  if (limit) GTEST_SKIP() << limit->measured;
}

// Click-through: a press on an opaque pixel of the watch reaches the X window beneath; a
// second start with the same settings file gives the pointer back and ends.
TEST_P(XwaylandOptionsTest, ClickThroughLetsPressesByAndASecondStartTakesThemBack) {
  const std::string ini = WithOptions("CLICKTHROUGH=TRUE\r\n");
  const Window watch = StartTavrik(ini, golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  backdrop_->TakePress();
  // The compositor may take the watch's empty input shape a moment after it shows.
  PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
  const bool reached = WaitUntil(
      [&] {
        compositor().Click(1);
        return WaitUntil([&] { return backdrop_->TakePress(); }, 500ms);
      },
      5s);
  PointerAway();
  EXPECT_TRUE(reached) << "the press on the face did not reach the window beneath";
  EXPECT_EQ(ReadFile(IniPath()), ini);

  // The second start, as a person starts Tavrik again from the desktop's menu.
  ChildProcess again(
      {{Executable().string()}, TavrikEnvironment(golden_.fake_time), folder_.path().string(), ""});
  int status = -1;
  ASSERT_TRUE(again.WaitForExit(status, 20000)) << "the second start did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_TRUE(WaitUntil([&] { return IniValue(ReadFile(IniPath()), "CLICKTHROUGH") == "FALSE"; }))
      << ReadFile(IniPath()).value_or("(no file)");
  EXPECT_TRUE(tavrik_.Running());
  EXPECT_EQ(x_->FindWindowByTitle("Tavrik"), watch) << "not the one watch";
  // The watch takes the press now: its menu opens, and the backdrop gets none.
  backdrop_->TakePress();
  PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
  std::optional<Rect> menu;
  EXPECT_TRUE(WaitUntil([&] {
    compositor().Click(3);
    return WaitUntil([&] { return (menu = ViewableMenu()).has_value(); }, 2s);
  })) << "no menu opened on the watch";
  EXPECT_FALSE(backdrop_->TakePress()) << "the press went through the watch";
  if (menu) x_->PressKey("Escape");
  PointerAway();
}

// Opacity: each pixel of the outline is the watch's colour blended with the backdrop at the
// chosen alpha, within 2 a channel, and outside the outline the backdrop shows as it is.
TEST_P(XwaylandOptionsTest, TranslucentWatchBlendsEveryOutlinePixelWithTheBackdrop) {
  const Limit* limit = LimitHere(Limited::kOpacity);
  const Rect area{kWatchX, kWatchY, kWatchWidth, kWatchHeight};
  std::string worst;
  // Whether the screen shows the watch blended at that alpha, what the hands reach aside.
  const auto blended_at = [&](double alpha) {
    worst = BlendedAmiss(golden_.picture, Shot().Crop(area), kBackdropColour, alpha, HandsReach);
    return worst.empty();
  };
  // Where the compositor shows the watch opaque, one value shows it.
  const std::vector<int> percents = limit ? std::vector<int>{60} : std::vector<int>{80, 60, 40};
  for (const int percent : percents) {
    SCOPED_TRACE(percent);
    StartTavrik(WithOptions("OPACITY=" + std::to_string(percent) + "\r\n"), golden_.fake_time);
    if (limit) {
      // Opaque, and still so after the time a compositor takes to apply the opacity.
      EXPECT_TRUE(WaitUntil([&] { return blended_at(1.0); })) << worst;
      EXPECT_FALSE(WaitUntil([&] { return blended_at(percent / 100.0); }, 8s))
          << "no longer so: " << limit->measured;
    } else {
      EXPECT_TRUE(WaitUntil([&] { return blended_at(percent / 100.0); })) << worst;
    }
    StopTavrik();
  }
  if (limit) GTEST_SKIP() << limit->measured;
}

// Below fullscreen: a fullscreen X window that stops being active, another window activated
// while it stays fullscreen, no longer covers the watch. (Made active again by a pager's
// request and then taken out of fullscreen, the window stayed on KWin 6.3's screen under
// load, over every window opened after it, in three runs of six at once: not asked here.)
TEST_P(XwaylandOptionsTest, BelowFullscreenShowsOverAFullscreenXWindowNoLongerActive) {
  const Limit* limit = LimitHere(Limited::kFullscreenWhileInactive);
  StartTavrik(WithOptions("LAYER=BELOWFULLSCREEN\r\n"), golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  auto film = OpenWindowOver();
  x_->SetFullscreen(film->id(), true);
  ASSERT_TRUE(WaitUntil([&] { return FillsTheOutput(); })) << "the window did not go fullscreen";
  ASSERT_TRUE(WatchStands(false)) << "over the focused fullscreen window";
  // Another program's window, away from the watch, made the active one.
  XClient other(*x_, {60, 60, 240, 160}, XClient::Size::kFixed, 0xC08040);
  const auto fullscreen = [&] {
    const auto states = x_->AtomNames(film->id(), "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") != states.end() &&
           FillsTheOutput();
  };
  const bool other_active = MakeActive(other.id());
  if (limit) {
    EXPECT_FALSE(other_active && fullscreen()) << "no longer so: " << limit->measured;
    GTEST_SKIP() << limit->measured;
  }
  ASSERT_TRUE(other_active) << "the other window did not become the active one";
  ASSERT_TRUE(fullscreen()) << "the window left fullscreen when another became active";
  EXPECT_TRUE(WatchStands(true)) << "under the fullscreen window no longer active";
  EXPECT_TRUE(fullscreen()) << "the window left fullscreen while the watch showed";
  // Out of fullscreen before it closes, as a person leaves it.
  x_->SetFullscreen(film->id(), false);
  EXPECT_TRUE(WaitUntil([&] { return !FillsTheOutput() && WindowShown(); }))
      << "the window did not leave fullscreen";
}

// Locked: a left drag leaves the watch where it was on the screen, and Tavrik.ini as it was.
TEST_P(XwaylandOptionsTest, LockedWatchStaysWhereItIsAndSoDoesItsFile) {
  const std::string ini = WithOptions("LOCK=TRUE\r\n");
  const Window watch = StartTavrik(ini, golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
  compositor().PressButton(1);
  for (int step = 1; step <= 10; ++step) {
    compositor().MovePointer(kWatchX + kFaceX + 15 * step, kWatchY + kFaceY + 8 * step);
  }
  compositor().ReleaseButton(1);
  // The menu opening at a later right-click shows the drag has been handled.
  ASSERT_TRUE(MenuOpensAtTheFace()) << "no menu opened on the watch";
  x_->PressKey("Escape");
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return !ViewableMenu() && WatchShown(); }))
      << "the screen does not show the watch where it was";
  EXPECT_EQ(WatchAt(watch), (Rect{kWatchX, kWatchY, kWatchWidth, kWatchHeight}));
  EXPECT_EQ(ReadFile(IniPath()), ini);
}

// Click-through over a native Wayland window: a press on an opaque pixel of the watch reaches
// it, at the pointer.
TEST_P(XwaylandOptionsTest, ClickThroughLetsAPressReachANativeWindowBeneath) {
  const Limit* limit = LimitHere(Limited::kClickThroughToNative);
  NativeWindow native(compositor(), folder_.path() / "native.log");
  const std::optional<Rect> beneath = native.WaitShown();
  ASSERT_TRUE(beneath) << "the native window does not show";
  const Rect watch_area{beneath->x + 40, beneath->y + 40, kWatchWidth, kWatchHeight};
  StartTavrik(IniAt(watch_area.x, watch_area.y, "[OPTIONS]\r\nCLICKTHROUGH=TRUE\r\n"),
              golden_.fake_time);
  ASSERT_EQ(GoldenShownAt(golden_, watch_area), "") << "the watch is not over the native window";
  backdrop_->TakePress();
  // The compositor may take the watch's empty input shape a moment after it shows.
  PointAt(watch_area.x + kFaceX, watch_area.y + kFaceY);
  const bool reached = WaitUntil(
      [&] {
        compositor().Click(1);
        return WaitUntil([&] { return !native.Presses().empty(); }, 500ms);
      },
      limit ? 3s : 5s);
  PointerAway();
  if (limit) {
    EXPECT_FALSE(reached) << "no longer so: " << limit->measured;
    GTEST_SKIP() << limit->measured;
  }
  EXPECT_TRUE(reached) << "the press on the face did not reach the native window beneath";
  const std::string presses = native.Presses();
  EXPECT_EQ(presses.substr(0, presses.find('\n')),
            "press 1 " + std::to_string(40 + kFaceX) + " " + std::to_string(40 + kFaceY))
      << "not at the pointer in the window beneath; it told of:\n"
      << native.Told();
}

// Ctrl+Shift held over a click-through watch lets it take the pointer: its menu opens at a
// right-click, and once they are let go presses go by it again. Keys reach Xwayland only while
// one of its windows has the keyboard, so another program's X window is the active one.
TEST_P(XwaylandOptionsTest, CtrlShiftHeldOverAClickThroughWatchLetsItsMenuOpen) {
  const Limit* limit = LimitHere(Limited::kCtrlShift);
  StartTavrik(WithOptions("CLICKTHROUGH=TRUE\r\n"), golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  XClient editor(*x_, {60, 60, 240, 160});
  ASSERT_TRUE(MakeActive(editor.id())) << "the editor did not become the active window";
  const auto press_goes_by = [&] {
    backdrop_->TakePress();
    PointAt(kWatchX + kFaceX, kWatchY + kFaceY);
    return WaitUntil(
        [&] {
          compositor().Click(1);
          return WaitUntil([&] { return backdrop_->TakePress(); }, 500ms);
        },
        5s);
  };
  ASSERT_TRUE(press_goes_by()) << "the press on the face did not reach the window beneath";
  try {
    compositor().PressKey(KEY_LEFTCTRL);
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "this rig has no keyboard: " << e.what();
  }
  compositor().PressKey(KEY_LEFTSHIFT);
  // Where the compositor keeps the keys from Xwayland, a shorter look shows it still does.
  const bool menu_opened = MenuOpensAtTheFace(limit ? 4s : 10s);
  compositor().ReleaseKey(KEY_LEFTSHIFT);
  compositor().ReleaseKey(KEY_LEFTCTRL);
  if (menu_opened) {
    // Escape would go to the editor, which has the keyboard: a click elsewhere closes it.
    PointerAway();
    compositor().Click(1);
    EXPECT_TRUE(WaitUntil([&] { return !ViewableMenu(); })) << "the menu did not close";
  }
  if (limit) {
    EXPECT_FALSE(menu_opened) << "no longer so: " << limit->measured;
    GTEST_SKIP() << limit->measured;
  }
  EXPECT_TRUE(menu_opened) << "no menu with Ctrl+Shift held";
  EXPECT_TRUE(press_goes_by()) << "the watch kept the pointer once the keys were let go";
  PointerAway();
}

TAVRIK_TEST_ON_COMPOSITORS(XwaylandOptionsTest);

// Two outputs of 1280 x 800 side by side, the watch's at (0, 0) and the other right of it: on
// sway a second headless one made while it runs, its pointer mapped to the first, so that the
// first keeps the focus and the backdrop tiles there; on KWin a second virtual one. mutter's
// rig shows its one output as a window of an Xvfb, its screenshots and pointer that window's:
// a second monitor would be a second such window for the rig to join, which it does not do.
class XwaylandOptionsOnTwoOutputsTest : public XwaylandOptionsTest {
 protected:
  static constexpr Rect kOtherOutput{kWidth, 0, kWidth, kHeight};

  std::unique_ptr<Compositor> StartCompositor() override {
    if (GetParam() == CompositorKind::kKWin) return StartKWin(KWinOptions{.outputs = 2});
    auto sway = Compositor::Start(CompositorKind::kSway);
    if (!SwayCommand(*sway, {"create_output"}) ||
        !SwayCommand(*sway, {"output HEADLESS-2 mode 1280x800 position 1280 0"}) ||
        !SwayCommand(*sway, {"input type:pointer map_to_output HEADLESS-1"})) {
      throw std::runtime_error("sway made no second output");
    }
    return sway;
  }
  void SetUp() override {
    XwaylandOptionsTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(WaitUntil([&] { return Shot().width == kOtherOutput.x + kOtherOutput.width; }))
        << "the screen does not span both outputs";
  }

  // Whether the window shows over all of the other output, near its corners: the middle of
  // sway 1.7's second headless output showed a white patch over the fullscreen window here.
  bool FillsTheOtherOutput() {
    const Screenshot shot = Shot();
    const int left = kOtherOutput.x + 2, right = kOtherOutput.x + kOtherOutput.width - 2;
    const int bottom = kOtherOutput.height - 2;
    for (const auto& [x, y] : {std::pair{left, 2}, std::pair{right, 2}, std::pair{left, bottom},
                               std::pair{right, bottom}}) {
      if (shot.At(x, y) != kWindowColour) return false;
    }
    return true;
  }
};

// Below fullscreen: an X window made fullscreen and active on the other output leaves the watch
// shown on its own, and it stays so for the time a compositor takes to restack.
TEST_P(XwaylandOptionsOnTwoOutputsTest,
       BelowFullscreenStaysShownBesideAFullscreenXWindowElsewhere) {
  StartTavrik(WithOptions("LAYER=BELOWFULLSCREEN\r\n"), golden_.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchShown(); })) << "the watch does not show";
  XClient film(*x_, {kOtherOutput.x + 140, 50, 1000, 700}, XClient::Size::kResizable,
               kWindowColour);
  // sway tiles it on the focused output; its user moves it to the other one, as with swaymsg.
  if (GetParam() == CompositorKind::kSway) {
    ASSERT_TRUE(SwayCommand(compositor(), {"[id=" + std::to_string(film.id()) +
                                           "] move container to output HEADLESS-2, focus"}));
  }
  ASSERT_TRUE(WaitUntil([&] {
    const auto frame = x_->OuterGeometry(film.id());
    return frame && frame->x >= kOtherOutput.x && Shot().BoxOf(kWindowColour).has_value();
  })) << "the window does not show on the other output";
  x_->SetFullscreen(film.id(), true);
  ASSERT_TRUE(MakeActive(film.id())) << "the window did not become the active one";
  ASSERT_TRUE(WaitUntil([&] { return FillsTheOtherOutput(); }))
      << "the window did not go fullscreen on the other output";
  EXPECT_TRUE(WaitUntil([&] { return WatchShown(); })) << "hidden by the fullscreen window";
  EXPECT_FALSE(WaitUntil([&] { return !WatchShown(); }, 3s)) << "hidden by the fullscreen window";
  EXPECT_EQ(x_->ActiveWindow(), film.id()) << "the fullscreen window is no longer active";
  // Out of fullscreen before it closes, as a person leaves it. (KWin 5.27 then kept it over
  // the whole output, its corners included, for 10 s: what it shows after is not asked here.)
  x_->SetFullscreen(film.id(), false);
}

INSTANTIATE_TEST_SUITE_P(, XwaylandOptionsOnTwoOutputsTest,
                         ::testing::Values(CompositorKind::kSway, CompositorKind::kKWin),
                         CompositorSuffix);

}  // namespace
}  // namespace e2e
