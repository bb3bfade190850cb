// The Linux build under Xwayland on sway, KWin and mutter, as a person meets it there: where
// it stands and how big, what the screen shows of it and around it, where the pointer's
// presses go, what a drag does on the screen and in Tavrik.ini, the menu, the tip and follow
// mode. Every case runs on each compositor, started once for all of them; what a compositor
// or its Xwayland gives an X client no way to do is in kLimits, with what was measured and for
// which Xwayland releases; the click's cases check that it still is so, the drag's (which sway
// now and then lets through) that the file and the screen agree on wherever the watch ended up.
#include "wayland_desktops/xwayland_fixture.h"  // GoogleTest before Xlib, whose macros clash

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr char kFakeDate[] = "2004/05/06 10:1";  // what every tip here begins with

enum class Limited { kClickThrough, kClickThroughToNative, kDrag };

// What a compositor does not let an X client do, as measured with Debian 12's sway 1.7
// (wlroots 0.15), KWin 5.27.5, mutter 43.8 and Xwayland 22.1.9, Debian 13's sway 1.10.1 and
// mutter 48.7 with Xwayland 24.1.6, and Debian 12's sway and KWin with Debian 13's Xwayland. A
// limit holds for the Xwayland releases before `fixed_in_xwayland` (0: every one).
struct Limit {
  CompositorKind compositor;
  Limited what;
  int fixed_in_xwayland;
  const char* measured;
};
constexpr char kNoInputRegion[] =
    "Xwayland 22.1 gives the watch's surface no input region from its X input shape, so the "
    "compositor hands the watch a press anywhere in its 25 x 33 box: one a pixel inside its "
    "top-left corner, outside the outline, over a native window lands on the watch (sway 1.7 "
    "and KWin 5.27 with Xwayland 24.1.6 let it through; mutter 43 reads the shape itself)";
constexpr Limit kLimits[] = {
    {CompositorKind::kSway, Limited::kClickThrough, 24,
     "Xwayland 22.1 gives the watch's surface no input region from its X input shape, and sway "
     "hands that surface the pointer in its whole 25 x 33 box, over an X window too: a press "
     "one pixel inside its top-left corner, outside the outline, reaches the watch and not the "
     "window beneath (sway 1.7 with Xwayland 24.1.6 lets it through)"},
    {CompositorKind::kSway, Limited::kClickThroughToNative, 24, kNoInputRegion},
    {CompositorKind::kKWin, Limited::kClickThroughToNative, 24, kNoInputRegion},
    {CompositorKind::kSway, Limited::kDrag, 0,
     "sway ends the implicit grab of a press on an unmanaged Xwayland window at the first "
     "motion (the watch gets LeaveNotify, mode NotifyUngrab, no button held), so the watch "
     "cannot follow a drag, and mostly stays where it was (sway 1.7 and 1.10); a managed "
     "window, which could be moved by sway, is centred and enlarged instead"},
};

const Limit* LimitOf(CompositorKind compositor, Limited what, int xwayland_major) {
  for (const Limit& limit : kLimits) {
    if (limit.compositor == compositor && limit.what == what &&
        (limit.fixed_in_xwayland == 0 || xwayland_major < limit.fixed_in_xwayland)) {
      return &limit;
    }
  }
  return nullptr;
}

class XwaylandWatchTest : public XwaylandTest {
 protected:
  const Limit* LimitHere(Limited what) {
    return LimitOf(GetParam(), what, XwaylandMajor(x_->display()));
  }
};

TEST_P(XwaylandWatchTest, ShownWhereTheFileSaysAtItsSizeAndCutToTheOutline) {
  const GoldenWatch golden = GoldenWatchIn(0);
  struct Case {
    int x, y, zoom;
  };
  for (const Case c : {Case{300, 200, 1}, Case{600, 300, 3}}) {
    SCOPED_TRACE("zoom " + std::to_string(c.zoom));
    const std::string zoom =
        c.zoom == 1 ? "" : "[WATCH]\r\nZOOM=" + std::to_string(c.zoom) + "\r\n";
    const Window watch = StartTavrik(IniAt(c.x, c.y, zoom), golden.fake_time);
    const Rect expected{c.x, c.y, kWatchWidth * c.zoom, kWatchHeight * c.zoom};
    EXPECT_TRUE(WaitUntil([&] { return WatchAt(watch) == expected; }))
        << "the watch is at " << Describe(WatchAt(watch));
    EXPECT_EQ(GoldenShownAt(golden, expected, c.zoom), "");
    // Outside the outline the screen shows the backdrop behind the watch.
    const std::set<Pixel> inside = PixelsOf(Outline());
    const auto pixels = Shot().Crop(expected);
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        if (inside.contains({x / c.zoom, y / c.zoom})) continue;
        wrong += pixels[static_cast<std::size_t>(y) * expected.width + x] != kBackdropColour;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels outside the outline that do not show what is behind";
    StopTavrik();
  }
}

TEST_P(XwaylandWatchTest, PressOutsideTheOutlineReachesTheWindowBeneathAndInsideTheWatch) {
  const Window watch = StartTavrik(IniAt(300, 200));
  ASSERT_TRUE(WaitUntil([&] {
    return WatchAt(watch) == Rect{300, 200, 25, 33} && Shot().At(312, 216) != kBackdropColour;
  })) << "the watch is not on the screen";
  backdrop_->TakePress();
  // One pixel inside the box's top-left corner: outside the outline. The compositor may take
  // the outline a moment after the window shows.
  compositor().MovePointer(301, 201);
  const bool reached = WaitUntil(
      [&] {
        compositor().Click(1);
        return WaitUntil([&] { return backdrop_->TakePress(); }, 500ms);
      },
      5s);
  if (const Limit* limit = LimitHere(Limited::kClickThrough)) {
    RecordProperty("limit", limit->measured);
    EXPECT_FALSE(reached) << "no longer so: " << limit->measured;
  } else {
    EXPECT_TRUE(reached) << "the press outside the outline did not reach the window beneath";
  }
  // The right button on the watch opens its menu at the pointer.
  PointAt(312, 216);
  compositor().Click(3);
  std::optional<Rect> menu;
  EXPECT_TRUE(WaitUntil([&] {
    for (Window w : x_->AllWindows()) {
      const auto types = x_->AtomNames(w, "_NET_WM_WINDOW_TYPE");
      if (x_->Viewable(w) &&
          std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_MENU") != types.end()) {
        menu = x_->Geometry(w);
      }
    }
    return menu && std::abs(menu->x - 312) <= 2 && std::abs(menu->y - 216) <= 2;
  })) << "no menu at the pointer; one at "
      << Describe(menu);
  // What the screen shows there is the menu, not the backdrop.
  if (menu) {
    EXPECT_TRUE(WaitUntil([&] {
      const auto shown = Shot().Crop(*menu);
      return std::count(shown.begin(), shown.end(), kBackdropColour) == 0;
    })) << "the menu is not on the screen";
  }
  x_->PressKey("Escape");
}

TEST_P(XwaylandWatchTest, PressOutsideTheOutlineOverANativeWindowReachesItAndInsideTheWatch) {
  // A native Wayland window beneath, the watch on it.
  NativeWindow native(compositor(), folder_.path() / "native.log");
  const std::optional<Rect> beneath = native.WaitShown();
  ASSERT_TRUE(beneath) << "the native window does not show";
  const int x = beneath->x + 40, y = beneath->y + 40;
  const Window watch = StartTavrik(IniAt(x, y));
  ASSERT_TRUE(WaitUntil([&] {
    return WatchAt(watch) == Rect{x, y, 25, 33} && Shot().At(x + 12, y + 16) != kNativeColour;
  })) << "the watch is not on the screen over the native window";
  const auto presses = [&] { return native.Presses(); };
  // The middle button on the face does nothing visible; the window beneath must not get it.
  PointAt(x + 12, y + 16);
  compositor().Click(2);
  // One pixel inside the box's top-left corner, outside the outline; the compositor may take
  // the outline a moment after the window shows.
  PointAt(x + 1, y + 1);
  const bool reached = WaitUntil(
      [&] {
        compositor().Click(1);
        return WaitUntil([&] { return presses().find("press 1") != std::string::npos; }, 500ms);
      },
      5s);
  EXPECT_EQ(presses().find("press 2"), std::string::npos)
      << "the press on the face reached the window beneath";
  if (const Limit* limit = LimitHere(Limited::kClickThroughToNative)) {
    RecordProperty("limit", limit->measured);
    EXPECT_FALSE(reached) << "no longer so: " << limit->measured;
  } else {
    EXPECT_TRUE(reached) << "the press outside the outline did not reach the native window";
    EXPECT_EQ(presses().substr(0, presses().find('\n')), "press 1 41 41")
        << "not at the pointer in the window beneath; it told of:\n"
        << native.Told();
  }
  PointerAway();
}

TEST_P(XwaylandWatchTest, StaysAboveAFocusedNativeWindow) {
  const GoldenWatch golden = GoldenWatchIn(0);
  const Window watch = StartTavrik(IniAt(300, 200), golden.fake_time);
  ASSERT_EQ(GoldenShownAt(golden, {300, 200, 25, 33}), "");
  // A native Wayland window over most of the output, which logs the presses it gets.
  const auto log = folder_.path() / "native.log";
  auto env = compositor().WaylandClientEnvironment();
  ChildProcess native({{"/usr/bin/stdbuf", "-oL", "/usr/bin/weston-eventdemo", "--log-button",
                        "--width=1200", "--height=760"},
                       env,
                       "",
                       log.string()});
  // Clicked away from the watch until it logs the press: shown, and focused.
  ASSERT_TRUE(WaitUntil([&] {
    // Right of the middle: sway tiles it beside the backdrop.
    compositor().MovePointer(kWidth * 3 / 4, kHeight / 2 + 100);
    compositor().Click(1);
    return ReadFile(log).value_or("").find("button") != std::string::npos;
  })) << "the native window took no press: "
      << ReadFile(log).value_or("");
  PointerAway();
  std::string states;
  for (const std::string& state : x_->AtomNames(watch, "_NET_WM_STATE")) states += " " + state;
  EXPECT_EQ(GoldenShownAt(golden, {300, 200, 25, 33}), "")
      << "the watch is not in sight; its states:" << states;
}

TEST_P(XwaylandWatchTest, DragMovesItOnTheScreenAndSavesWhereItLanded) {
  const GoldenWatch golden = GoldenWatchIn(0);
  const Window watch = StartTavrik(IniAt(300, 200), golden.fake_time);
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == Rect{300, 200, 25, 33}; }));
  // A hand's pace: each step waits for the watch to follow, so a window manager that takes
  // the move over a moment after the press has it from there on.
  PointAt(312, 216);
  compositor().PressButton(1);
  for (int step = 1; step <= 10; ++step) {
    const int before = WatchAt(watch).x;
    compositor().MovePointer(312 + 15 * step, 216 + 8 * step);
    WaitUntil([&] { return WatchAt(watch).x > before; }, 2s);
  }
  compositor().ReleaseButton(1);
  PointerAway();
  Rect landed;
  const bool settled = WaitUntil([&] {
    landed = WatchAt(watch);
    const auto text = ReadFile(IniPath());
    return IniValue(text, "X") == TwipsText(landed.x) && IniValue(text, "Y") == TwipsText(landed.y);
  });
  EXPECT_TRUE(settled) << "the watch is at " << Describe(landed) << ", the file says "
                       << ReadFile(IniPath()).value_or("(nothing)");
  if (const Limit* limit = LimitHere(Limited::kDrag)) {
    // Most drags there end at the first motion, but not every one: wherever the watch ended
    // up, the file must say so (the waits for a watch that does not follow let its hands move
    // on from the golden picture's time).
    RecordProperty("limit", limit->measured);
    RecordProperty("followed", landed.x >= 400 ? "yes" : "no");
    return;
  }
  EXPECT_GE(landed.x, 400) << "the watch did not follow the pointer";
  EXPECT_EQ(GoldenShownAt(golden, landed), "") << "the screen shows no watch where it landed";
}

TEST_P(XwaylandWatchTest, HoverTipIsLegible) {
  const Window watch = StartTavrik(IniAt(300, 200));
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == Rect{300, 200, 25, 33}; }));
  compositor().MovePointer(312, 216);
  std::string text;
  EXPECT_TRUE(WaitUntil([&] {
    for (Window w : x_->AllWindows()) {
      XWindowAttributes a;
      if (w == watch || !XGetWindowAttributes(x_->display(), w, &a) || !a.override_redirect ||
          a.map_state != IsViewable || a.width < 40 || a.height < 8) {
        continue;
      }
      const auto tip = x_->Geometry(w);
      if (!tip) continue;
      text = ReadTipText(Shot().Crop(*tip), *tip);
      if (IsTipText(text) && text.starts_with(kFakeDate)) return true;
    }
    return false;
  })) << "read: "
      << text;
  PointerAway();
}

TEST_P(XwaylandWatchTest, FollowModeParksOnTheActiveXwaylandWindow) {
  const Window watch = StartTavrik(IniAt(100, 100, "[WATCH]\r\nFIX=TRUE\r\n"));
  XClient editor(*x_, {400, 300, 400, 250});
  std::optional<Rect> outer;
  EXPECT_TRUE(WaitUntil([&] {
    if (x_->ActiveWindow() != editor.id()) x_->Activate(editor.id());
    outer = x_->OuterGeometry(editor.id());
    return outer && x_->Viewable(editor.id()) && WatchAt(watch) == WatchParkedOver(*outer);
  })) << "the watch is at "
      << Describe(WatchAt(watch)) << ", the window's frame at " << Describe(outer);
  PointerAway();
}

TAVRIK_TEST_ON_COMPOSITORS(XwaylandWatchTest);

}  // namespace
}  // namespace e2e
