// The Windows build's watch window under Wine, read from the X side: title, frame, states,
// outline, the painted picture and the tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "clock/form1.h"
#include "driver/test_window.h"
#include "menu/frm_menu.h"
#include "unit/fake_platform.h"
#include "wine_desktop.h"

namespace e2e {
namespace {

using Pixel = std::pair<int, int>;

// The watch's outline as its designer drew it, row runs top to bottom, as x, y, width, height.
const std::vector<Rect> kOutline = {
    {8, 1, 9, 5},   {7, 6, 11, 1},  {6, 7, 13, 2},  {5, 9, 15, 1},  {4, 10, 17, 2},
    {3, 12, 19, 2}, {2, 14, 21, 1}, {1, 15, 23, 3}, {2, 18, 21, 1}, {3, 19, 19, 2},
    {4, 21, 17, 2}, {5, 23, 15, 1}, {6, 24, 13, 2}, {7, 26, 11, 1}, {8, 27, 9, 5},
};

// Expands rectangles into single pixels. The right and bottom edges are exclusive, so {8, 1, 9, 5}
// gives x 8 to 16 and y 1 to 5, 45 pixels; a pixel covered by two rectangles counts once, and an
// empty list gives an empty set.
std::set<Pixel> PixelsOf(const std::vector<Rect>& rects) {
  std::set<Pixel> pixels;
  for (const Rect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) pixels.insert({x, y});
    }
  }
  return pixels;
}

bool Has(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// What the portable core composes for the first tick at the frozen time, on a 96-dpi screen.
tavrik::PixelImage CorePictureAtFrozenTime() {
  // The form takes the platform and the menu in its constructor, so both are declared first and
  // outlive it.
  tavrik::testing::FakePlatform platform;
  // Set before the form loads or ticks, so that the composed picture depends on this time and not
  // on the machine's clock.
  platform.now = {2004, 5, 6, 10, 10, 15};
  tavrik::frmMenu menu;
  tavrik::Form1 form(platform, menu);
  platform.CreateClockWindow(form);
  form.Load();
  form.OnTimer();
  return platform.picture;
}

// Only the whole title matches; a tip with any other time in it is passed over.
bool IsFrozenTooltip(const std::string& title) { return title == kWineFrozenTooltip; }

class WineClockWindowTest : public ::testing::Test {
 protected:
  WineDesktop desktop_;
  // Bound from desktop_, so it has to stay declared after it. GoogleTest builds a new fixture for
  // each test, which gives every test its own desktop.
  XSession& x_ = desktop_.session();
};

TEST_F(WineClockWindowTest, IsAFramelessTopmostWindowOfWatchSizeOffTheTaskbar) {
  const Window watch = desktop_.StartTavrik();
  EXPECT_EQ(x_.NetWmName(watch), "Tavrik");
  EXPECT_EQ(x_.WmName(watch), "Tavrik");
  const auto geometry = x_.Geometry(watch);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->width, 25);
  EXPECT_EQ(geometry->height, 33);
  // The frame extents can come later than the window itself, so they are awaited; four zeros then
  // mean a window without a border or title bar.
  ASSERT_TRUE(WaitUntil([&] { return x_.Frame(watch).has_value(); }));
  EXPECT_EQ(x_.Frame(watch), (FrameExtents{0, 0, 0, 0}));
  // Wine derives both states from the window's own: topmost, and a tool window.
  ASSERT_TRUE(WaitUntil([&] {
    return Has(x_.AtomNames(watch, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE");
  })) << "states: "
      << ::testing::PrintToString(x_.AtomNames(watch, "_NET_WM_STATE"));
  EXPECT_TRUE(Has(x_.AtomNames(watch, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(WineClockWindowTest, ShapeIsExactlyTheFifteenOutlineRectangles) {
  const Window watch = desktop_.StartTavrik();
  ASSERT_TRUE(WaitUntil([&] { return !x_.ShapeRectangles(watch, ShapeKind::kBounding).empty(); }));
  const std::vector<Rect> bounding = x_.ShapeRectangles(watch, ShapeKind::kBounding);
  // Compares the list itself, order and cuts included: the same area split into other rectangles
  // would fail here.
  EXPECT_EQ(bounding, kOutline);
  const std::set<Pixel> shape = PixelsOf(bounding);
  // The sum of the fifteen areas, out of 25 x 33 = 825 pixels in the box; a smaller number would
  // mean that rectangles overlap.
  EXPECT_EQ(shape.size(), 449u);
  for (Pixel inside : {Pixel{12, 16}, Pixel{1, 15}, Pixel{8, 1}, Pixel{16, 31}}) {
    EXPECT_TRUE(shape.contains(inside)) << inside.first << "," << inside.second;
  }
  // The four corners of the box, then pixels just past an edge: row 14 starts at x 2, row 1 at x
  // 8, and row 31 ends at x 16.
  for (Pixel outside : {Pixel{0, 0}, Pixel{24, 0}, Pixel{0, 32}, Pixel{24, 32}, Pixel{1, 14},
                        Pixel{7, 1}, Pixel{17, 31}}) {
    EXPECT_FALSE(shape.contains(outside)) << outside.first << "," << outside.second;
  }
}

TEST_F(WineClockWindowTest, PressOutsideTheOutlineReachesTheWindowBeneath) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = *x_.Geometry(watch);
  // Reaches 40 pixels past the watch on every side, so each point pressed below has this window
  // behind it.
  TestWindow beneath(x_, "Beneath", {at.x - 40, at.y - 40, at.width + 80, at.height + 80});
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == beneath.id(); }));
  for (Pixel outside : {Pixel{0, 0}, Pixel{24, 32}, Pixel{7, 1}, Pixel{17, 31}}) {
    x_.MovePointer(at.x + outside.first, at.y + outside.second);
    x_.Click(Button3);  // the right button: on the watch it would open the menu
    EXPECT_TRUE(WaitUntil([&] { return beneath.TakeButtonPress(); }))
        << "press at " << outside.first << "," << outside.second << " did not reach it";
  }
}

TEST_F(WineClockWindowTest, ScreenShowsTheCorePictureAtTheFrozenTime) {
  const tavrik::PixelImage expected = CorePictureAtFrozenTime();
  ASSERT_EQ(expected.width, 25);
  ASSERT_EQ(expected.height, 33);
  const Window watch = desktop_.StartTavrik();
  x_.MovePointer(2, 2);  // keeps the tooltip away from the watch
  const Rect at = *x_.Geometry(watch);
  const std::set<Pixel> outline = PixelsOf(kOutline);
  std::vector<std::string> differences;
  const bool same = WaitUntil([&] {
    const std::vector<std::uint32_t> screen = x_.ScreenPixels(at);
    // Each try starts afresh, so a failure lists only the last capture's differences and not those
    // from before the watch was painted.
    differences.clear();
    // Only pixels inside the outline are compared, since the rest of the box shows whatever lies
    // behind the watch. The capture is read row by row: pixel 12,16 is at 16 * 25 + 12 = 412.
    for (const auto& [x, y] : outline) {
      const std::uint32_t seen = screen[static_cast<std::size_t>(y) * at.width + x];
      if (seen != expected.At(x, y)) {
        differences.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
    return differences.empty();
  });
  EXPECT_TRUE(same) << differences.size() << " pixels differ, e.g. "
                    << ::testing::PrintToString(differences);
}

TEST_F(WineClockWindowTest, TooltipOverTheWatchShowsTheFrozenTime) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = *x_.Geometry(watch);
  // Starts away from the watch, so that the next move brings the pointer onto it even if it
  // already rested there; 12,16 is the middle of the box and inside the outline.
  x_.MovePointer(2, 2);
  x_.MovePointer(at.x + 12, at.y + 16);
  std::optional<Window> tip;
  EXPECT_TRUE(WaitUntil([&] {
    return (tip = x_.FindViewableWindow(&IsFrozenTooltip)).has_value();
  })) << "no tooltip showing "
      << kWineFrozenTooltip;
}

}  // namespace
}  // namespace e2e
