// The native Wayland watch as a person first meets it: exactly its pixels at its place above an
// X window, that window's outside the outline, clicks outside the outline reaching the window
// beneath (an X one or a native one), and the tip below the pointer. The compositor starts once
// for all the cases.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace {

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

TAVRIK_TEST_ON_LAYER_SHELL(WaylandWatchTest);

}  // namespace
}  // namespace e2e
