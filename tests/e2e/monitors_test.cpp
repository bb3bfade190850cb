// Several monitors: the watch keeps a place on any of them, is pulled onto the primary when
// it lies on none, opens its About box on its own monitor and its tip and menu on the one
// under the pointer; when the monitors change while it runs, it finds its saved place again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavrik_test.h"
#include "watch_menu.h"

namespace e2e {
namespace {

// Two Xinerama heads of a nested Xephyr. Its RandR would list only the first, and Wine
// takes its monitors from RandR when it can, so RandR is off. Wine 10 puts every head but the
// primary at the primary's place, so for it the monitors are RandR outputs of an Xorg
// instead (TavrikDesktop).
struct Layout {
  const char* name;
  std::vector<std::string> xephyr_options;
  Rect primary;
  Rect other;
};

// The primary, 1280 x 800 at (0, 0), with a 1280 x 600 head to its right.
const Layout kSideBySide{
    "side by side",
    {"-extension", "RANDR", "+xinerama", "-screen", "1280x800", "-screen", "1280x600"},
    {0, 0, 1280, 800},
    {1280, 0, 1280, 600}};
// The same heads, the primary now on the right: it does not start at (0, 0).
const Layout kPrimaryOnTheRight{"primary on the right",
                                {"-extension", "RANDR", "+xinerama", "-origin", "1280,0", "-screen",
                                 "1280x800", "-origin", "0,0", "-screen", "1280x600"},
                                {1280, 0, 1280, 800},
                                {0, 0, 1280, 600}};

std::string SavedAt(int x_pixels, int y_pixels) {
  return "[LOCATION]\r\nX=" + std::to_string(x_pixels * kTwipsPerPixel) +
         "\r\nY=" + std::to_string(y_pixels * kTwipsPerPixel) + "\r\n";
}

// A place on the X screen as the build saves it: Windows counts from the primary's corner.
std::string SavedAt(Build build, const Layout& layout, int x_pixels, int y_pixels) {
  if (build == Build::kLinux) return SavedAt(x_pixels, y_pixels);
  return SavedAt(x_pixels - layout.primary.x, y_pixels - layout.primary.y);
}

Rect WatchRectAt(int x, int y) { return {x, y, kWatchWidth, kWatchHeight}; }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class MonitorsTest : public ::testing::TestWithParam<Build> {
 protected:
  void StartOn(const Layout& layout, const std::string& ini = "") {
    desktop_ = layout.primary.width == 0
                   ? std::make_unique<TavrikDesktop>(GetParam(), Density{}, layout.xephyr_options)
                   : std::make_unique<TavrikDesktop>(GetParam(), layout.xephyr_options,
                                                     std::vector{layout.primary, layout.other});
    PointerAway();
    watch_ = desktop_->StartTavrik(ini);
  }
  XSession& x() { return desktop_->session(); }
  Rect WatchAt() { return x().Geometry(watch_).value_or(Rect{}); }
  // Bottom left of the smaller head in both layouts, far from any watch of these tests.
  void PointerAway() { x().MovePointer(2, 590); }

  std::unique_ptr<TavrikDesktop> desktop_;
  Window watch_ = None;
};

struct PlaceCase {
  const char* what;
  const Layout* layout;
  std::string ini;
  Rect at;
};

TEST_P(MonitorsTest, SavedPlaceOnAnyHeadIsKeptAndOneOnNoHeadIsClampedOntoThePrimary) {
  const PlaceCase cases[] = {
      {"saved on the second head", &kSideBySide, SavedAt(1400, 100), WatchRectAt(1400, 100)},
      {"below the second head, on none", &kSideBySide, SavedAt(1400, 700),
       WatchRectAt(1280 - kWatchWidth, 700)},
      // X = 1280 * 15 + trunc((1280 * 15 - 375) / 2), Y = trunc((800 * 15 - 495) / 2).
      {"a new watch centres on the primary", &kPrimaryOnTheRight, "", WatchRectAt(1907, 383)},
      {"left of every head, onto the primary's edge", &kPrimaryOnTheRight,
       SavedAt(GetParam(), kPrimaryOnTheRight, -40, 100), WatchRectAt(1280, 100)},
      {"below the head at the origin, onto the primary", &kPrimaryOnTheRight,
       SavedAt(GetParam(), kPrimaryOnTheRight, 100, 700), WatchRectAt(1280, 700)},
  };
  for (const PlaceCase& c : cases) {
    StartOn(*c.layout, c.ini);
    EXPECT_EQ(Describe(WatchAt()), Describe(c.at)) << c.what << " (" << c.layout->name << ")";
    EXPECT_EQ(desktop_->IniText(), c.ini.empty() ? std::nullopt : std::optional(c.ini)) << c.what;
  }
}

TEST_P(MonitorsTest, AboutBoxOpensCentredOnTheHeadThatHoldsTheWatch) {
  StartOn(kSideBySide, SavedAt(1400, 100));
  WatchMenu menu(*desktop_, watch_);
  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.Click(MenuItem::kAbout));
  PointerAway();
  const auto about = x().WaitForWindowByTitle("バージョン情報");
  ASSERT_TRUE(about) << "no About box";
  const Rect head = kSideBySide.other;
  // Openbox frames the Linux box, centred with its frame; Wine centres its own frame, which
  // lies a few pixels around the client area that X sees.
  const bool linux_build = GetParam() == Build::kLinux;
  const int slack_x = linux_build ? 1 : 4, slack_y = linux_build ? 1 : 16;
  EXPECT_TRUE(WaitUntil([&] {
    const auto box = linux_build ? x().OuterGeometry(*about) : x().Geometry(*about);
    return box && std::abs(box->x + box->width / 2 - (head.x + head.width / 2)) <= slack_x &&
           std::abs(box->y + box->height / 2 - (head.y + head.height / 2)) <= slack_y;
  })) << "box at "
      << Describe(x().OuterGeometry(*about));
  x().PressKey("Return");
}

// The watch flush with a head's right edge: the tip and the menu open at the pointer but
// keep to that head, whichever side of the seam it lies.
TEST_P(MonitorsTest, TipAndMenuKeepToTheHeadUnderThePointer) {
  const struct {
    int watch_x;
    Rect head;
  } cases[] = {{1280 - kWatchWidth, kSideBySide.primary}, {2560 - kWatchWidth, kSideBySide.other}};
  for (const auto& c : cases) {
    StartOn(kSideBySide, SavedAt(c.watch_x, 300));
    x().MovePointer(c.watch_x + 20, 316);
    std::optional<Rect> tip;
    ASSERT_TRUE(WaitUntil([&] {
      return (tip = desktop_->TipNear(watch_, c.watch_x + 20, 316)).has_value();
    })) << "no tip over the watch at "
        << c.watch_x;
    EXPECT_TRUE(Inside(*tip, c.head)) << "tip at " << Describe(tip);

    x().Click(Button3);
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->MenuWindows(watch_).empty(); }));
    for (Window level : desktop_->MenuWindows(watch_)) {
      EXPECT_TRUE(Inside(x().Geometry(level).value_or(Rect{}), c.head))
          << "menu at " << Describe(x().Geometry(level));
    }
    x().PressKey("Escape");
  }
}

// A nested screen of 1920 x 1080 is cut to 800 x 600 and then restored, as a mode change or
// an undocked and redocked laptop does. Its size in millimetres stays, so the small mode has
// fewer dots per inch; a watch saved near the far corner lands flush in the small one's
// corner whatever the twips. The file is never written.
TEST_P(MonitorsTest, ModeChangeBringsTheWatchOnScreenAndTheOldModeBringsItBack) {
  const Layout resizeable{"one resizeable screen", {"-resizeable", "-screen", "1920x1080"}, {}, {}};
  const std::string ini = SavedAt(1880, 1040);
  StartOn(resizeable, ini);
  ASSERT_EQ(WatchAt(), WatchRectAt(1880, 1040));

  ASSERT_TRUE(desktop_->ChangeScreenMode(800, 600));
  EXPECT_TRUE(WaitUntil([&] {
    return WatchAt() == WatchRectAt(800 - kWatchWidth, 600 - kWatchHeight);
  })) << "at 800 x 600 the watch is at "
      << Describe(WatchAt());
  ASSERT_TRUE(desktop_->ChangeScreenMode(1920, 1080));
  EXPECT_TRUE(WaitUntil([&] { return WatchAt() == WatchRectAt(1880, 1040); }))
      << "back at 1920 x 1080 the watch is at " << Describe(WatchAt());
  EXPECT_EQ(desktop_->IniText(), ini);
}

TAVRIK_TEST_BOTH_BUILDS(MonitorsTest);

}  // namespace
}  // namespace e2e
