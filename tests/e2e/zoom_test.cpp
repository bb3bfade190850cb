// The watch on denser screens: at each density, and with a hand-edited ZOOM, the screen shows
// the golden watch with each of its pixels as an n x n block, the shape is the outline's cells as
// n x n blocks, presses just outside it fall through, and a drop is saved in the display's
// twips.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "driver/test_window.h"
#include "golden_picture.h"
#include "tavrik_desktop.h"
#include "tavrik_test.h"
#include "watch_expectations.h"
#include "watch_menu.h"

namespace e2e {
namespace {

struct ZoomCase {
  Build build;
  Density density;
  std::string ini;  // Tavrik.ini before the start; "" for none
  int zoom;         // device pixels per pixel of the watch
  double twips_per_pixel;
  int density_zoom;  // the screen's own, by which the About box's icon grows
};

void PrintTo(const ZoomCase& c, std::ostream* out) {
  *out << BuildName(c.build) << " at " << c.density.dpi << " dpi"
       << (c.density.xft_dpi ? ", Xft.dpi " + std::to_string(*c.density.xft_dpi) : "")
       << (c.ini.empty() ? "" : ", ZOOM set") << ": zoom " << c.zoom;
}

std::string CaseName(const ::testing::TestParamInfo<ZoomCase>& info) {
  return BuildName(info.param.build);  // the name ends in the build, as every shared case's
}

// The outline's rectangles with every cell an n x n block.
std::vector<Rect> ZoomedOutline(int n) {
  std::vector<Rect> rects;
  for (const Rect& r : Outline()) rects.push_back({r.x * n, r.y * n, r.width * n, r.height * n});
  return rects;
}

// The watch writes positions in the shortest text of a single-precision number.
std::string TwipsText(int pixels, double twips_per_pixel) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, static_cast<float>(pixels * twips_per_pixel)).ptr;
  return std::string(text, end);
}

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {
 protected:
  int n() const { return GetParam().zoom; }
  Rect WatchAt(Window watch) { return x_.Geometry(watch).value_or(Rect{}); }
  Rect ZoomedWatchAt(int x, int y) const { return {x, y, kWatchWidth * n(), kWatchHeight * n()}; }
  void PointerAway() { x_.MovePointer(2, kScreenHeight - 4); }
  Window Start() {
    PointerAway();
    return desktop_.StartTavrik(GetParam().ini);
  }

  TavrikDesktop desktop_{GetParam().build, GetParam().density};
  XSession& x_ = desktop_.session();
};

TEST_P(ZoomTest, ScreenShowsTheGoldenWatchInBlocksCutToTheOutlineInBlocks) {
  // The clock runs at a tenth of real speed, so the start's second shows for a while.
  desktop_.SetFakeTime("@2004-05-06 10:10:15 x0.1");
  const Window watch = Start();
  const Rect at = WatchAt(watch);
  ASSERT_EQ(at.width, kWatchWidth * n());
  ASSERT_EQ(at.height, kWatchHeight * n());

  ASSERT_TRUE(WaitUntil([&] { return !x_.ShapeRectangles(watch, ShapeKind::kBounding).empty(); }));
  const std::set<Pixel> cells = PixelsOf(ZoomedOutline(n()));
  ASSERT_EQ(cells.size(), 449u * n() * n());
  const std::vector<Rect> bounding = x_.ShapeRectangles(watch, ShapeKind::kBounding);
  EXPECT_EQ(PixelsOf(bounding), cells);
  // Input reaches only what both shapes hold (Wine cuts input by the bounding shape).
  const std::set<Pixel> input = PixelsOf(x_.ShapeRectangles(watch, ShapeKind::kInput));
  for (const Pixel& p : cells) EXPECT_TRUE(input.contains(p)) << p.first << "," << p.second;

  // The golden watch of 10:10:15, checked by eye at 96 dpi, with each of its pixels a block.
  const golden::GoldenPicture want = golden::LoadGolden(std::string("watch-101015-theme0.txt"));
  std::vector<std::string> differences;
  EXPECT_TRUE(WaitUntil(
      [&] {
        differences = golden::Differences(want, x_.ScreenPixels(at), at.width, n());
        return differences.empty();
      },
      60s))
      << golden::Text(differences);
}

TEST_P(ZoomTest, PressesJustOutsideTheOutlineReachTheWindowBeneath) {
  const Window watch = Start();
  const Rect at = WatchAt(watch);
  const int n = this->n();
  TestWindow beneath(x_, "Beneath", {at.x - 40, at.y - 40, at.width + 80, at.height + 80});
  x_.Activate(beneath.id());
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == beneath.id(); }));
  // The last device pixel inside the top-left cell of the upper strap takes the press: the
  // middle button saves the position.
  x_.MovePointer(at.x + 8 * n, at.y + n);
  x_.Click(Button2);
  ASSERT_TRUE(WaitUntil([&] { return IniValue(desktop_.IniText(), "Y").has_value(); }));
  EXPECT_FALSE(beneath.TakeButtonPress());
  // One device pixel beyond the outline: left of the upper strap, right of the lower strap,
  // left of the crown rows, above their left end, and the corners.
  for (Pixel outside : {Pixel{8 * n - 1, n}, Pixel{17 * n, 32 * n - 1}, Pixel{n - 1, 15 * n},
                        Pixel{2 * n - 1, 15 * n - 1}, Pixel{0, 0}, Pixel{25 * n - 1, 33 * n - 1}}) {
    x_.MovePointer(at.x + outside.first, at.y + outside.second);
    x_.Click(Button3);  // on the watch it would open the menu
    EXPECT_TRUE(WaitUntil([&] { return beneath.TakeButtonPress(); }))
        << outside.first << "," << outside.second;
    EXPECT_TRUE(desktop_.MenuWindows(watch).empty()) << outside.first << "," << outside.second;
  }
}

TEST_P(ZoomTest, DragSavesTheDropInTwipsOfTheDisplayAndTheNextStartComesBackThere) {
  Window watch = Start();
  const Rect start = WatchAt(watch);
  const Rect dropped = ZoomedWatchAt(start.x - 200, start.y - 100);
  // Held by the centre pin's block; the move loop may start a moment after the press, so the
  // motion is repeated until the watch follows.
  x_.MovePointer(start.x + 12 * n(), start.y + 16 * n());
  x_.PressButton(Button1);
  const bool followed = WaitUntil([&] {
    x_.MovePointer(start.x + 12 * n() - 200, start.y + 16 * n() - 100);
    return WatchAt(watch) == dropped;
  });
  x_.ReleaseButton(Button1);
  ASSERT_TRUE(followed) << "the watch is at " << Describe(WatchAt(watch));
  const double tpp = GetParam().twips_per_pixel;
  const std::string x = TwipsText(dropped.x, tpp), y = TwipsText(dropped.y, tpp);
  EXPECT_TRUE(WaitUntil([&] {
    const auto text = desktop_.IniText();
    return IniValue(text, "X") == x && IniValue(text, "Y") == y;
  })) << "want X="
      << x << " Y=" << y << " in " << desktop_.IniText().value_or("(no file)");
  desktop_.StopTavrik();
  PointerAway();
  watch = desktop_.StartTavrik();
  EXPECT_EQ(WatchAt(watch), dropped);
}

TEST_P(ZoomTest, AboutBoxShowsTheIconInWholeBlocksOfTheScreensDensity) {
  const Window watch = Start();
  WatchMenu menu(desktop_, watch);
  ASSERT_TRUE(menu.Open(12 * n(), 16 * n()));
  ASSERT_TRUE(menu.Click(MenuItem::kAbout));
  PointerAway();
  const auto about = x_.WaitForWindowByTitle("バージョン情報");
  ASSERT_TRUE(about) << "no About box";
  // The icon's place in the client area is given in twips: 180 across, 210 down.
  const int n = GetParam().density_zoom;
  const double tpp = GetParam().twips_per_pixel;
  const golden::GoldenPicture want = golden::LoadGolden(std::string("program-icon.txt"));
  std::vector<std::string> differences;
  EXPECT_TRUE(WaitUntil([&] {
    const Rect client = x_.Geometry(*about).value_or(Rect{});
    const Rect icon{client.x + static_cast<int>(std::lround(180 / tpp)),
                    client.y + static_cast<int>(std::lround(210 / tpp)), 32 * n, 32 * n};
    differences = golden::Differences(want, x_.ScreenPixels(icon), icon.width, n);
    return differences.empty();
  })) << golden::Text(differences);
  x_.PressKey("Return");
  EXPECT_TRUE(WaitUntil([&] {
    return !x_.FindViewableWindow(
        [](const std::string& title) { return title == "バージョン情報"; });
  }));
}

// The desktop's scale setting changes while the watch runs: it zooms again at once. Only
// the Linux build reads Xft.dpi; Wine keeps its density for the session.
using DesktopScaleTest = TavrikTest;

TEST_P(DesktopScaleTest, ANewXftDpiZoomsTheRunningWatch) {
  desktop_.SetFakeTime("@2004-05-06 10:10:15 x0.1");
  PointerAway();
  const Window watch = desktop_.StartTavrik();
  ASSERT_EQ(WatchAt(watch).width, kWatchWidth);
  desktop_.SetXftDpi(192);
  ASSERT_TRUE(WaitUntil([&] {
    const Rect at = WatchAt(watch);
    return at.width == 2 * kWatchWidth && at.height == 2 * kWatchHeight;
  })) << "the watch stayed at "
      << Describe(WatchAt(watch));
  EXPECT_TRUE(WaitUntil([&] {
    return PixelsOf(x_.ShapeRectangles(watch, ShapeKind::kBounding)) == PixelsOf(ZoomedOutline(2));
  }));
  const golden::GoldenPicture want = golden::LoadGolden(std::string("watch-101015-theme0.txt"));
  std::vector<std::string> differences;
  EXPECT_TRUE(WaitUntil(
      [&] {
        differences = golden::Differences(want, WatchPixels(watch), 2 * kWatchWidth, 2);
        return differences.empty();
      },
      60s))
      << golden::Text(differences);
  EXPECT_FALSE(desktop_.IniText().has_value());  // a change of the display writes nothing
}

INSTANTIATE_TEST_SUITE_P(, DesktopScaleTest, ::testing::Values(Build::kLinux), BuildSuffix);

const std::string kZoom3 = "[WATCH]\r\nZOOM=3\r\n";

// Linux: the X server's own density, then the desktop's Xft.dpi over an X server at 96.
INSTANTIATE_TEST_SUITE_P(
    Dpi96, ZoomTest,
    ::testing::Values(ZoomCase{Build::kLinux, {96, std::nullopt}, "", 1, 15, 1},
                      ZoomCase{Build::kWindows, {96, std::nullopt}, "", 1, 15, 1}),
    CaseName);
INSTANTIATE_TEST_SUITE_P(
    Dpi144, ZoomTest,
    ::testing::Values(ZoomCase{Build::kLinux, {144, std::nullopt}, "", 2, 10, 2},
                      ZoomCase{Build::kWindows, {144, std::nullopt}, "", 2, 10, 2}),
    CaseName);
INSTANTIATE_TEST_SUITE_P(
    Dpi192, ZoomTest,
    ::testing::Values(ZoomCase{Build::kLinux, {96, 192}, "", 2, 7.5, 2},
                      ZoomCase{Build::kWindows, {192, std::nullopt}, "", 2, 7.5, 2}),
    CaseName);
// The setting sizes the watch only; the About box keeps the screen's density.
INSTANTIATE_TEST_SUITE_P(
    Zoom3, ZoomTest,
    ::testing::Values(ZoomCase{Build::kLinux, {96, std::nullopt}, kZoom3, 3, 15, 1},
                      ZoomCase{Build::kWindows, {96, std::nullopt}, kZoom3, 3, 15, 1}),
    CaseName);

}  // namespace
}  // namespace e2e
