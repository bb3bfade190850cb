// The watch window as the user meets it on Linux: its frame, states, outline and input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "driver/test_window.h"
#include "linux_desktop.h"

namespace e2e {
namespace {

using Pixel = std::pair<int, int>;

// The watch's outline as its designer drew it, row runs top to bottom.
const Rect kOutline[] = {
    {8, 1, 9, 5},   {7, 6, 11, 1},  {6, 7, 13, 2},  {5, 9, 15, 1},  {4, 10, 17, 2},
    {3, 12, 19, 2}, {2, 14, 21, 1}, {1, 15, 23, 3}, {2, 18, 21, 1}, {3, 19, 19, 2},
    {4, 21, 17, 2}, {5, 23, 15, 1}, {6, 24, 13, 2}, {7, 26, 11, 1}, {8, 27, 9, 5},
};

// Flattens rectangles into single pixels, so two lists that cut the same area differently compare
// equal and overlaps count once. The far edges are exclusive: {8, 1, 9, 5} gives x 8 to 16 and y 1
// to 5.
std::set<Pixel> PixelsOf(const std::vector<Rect>& rects) {
  std::set<Pixel> pixels;
  for (const Rect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) pixels.insert({x, y});
    }
  }
  return pixels;
}

class LinuxClockWindowTest : public ::testing::Test {
 protected:
  LinuxDesktop desktop_;
  // Bound from desktop_, so it must stay declared after it: members are initialised in declaration
  // order.
  XSession& x_ = desktop_.session();
};

TEST_F(LinuxClockWindowTest, IsAFramelessAboveWindowOfWatchSizeOffTheTaskbar) {
  const Window watch = desktop_.StartTavrik();
  EXPECT_EQ(x_.NetWmName(watch), "Tavrik");
  EXPECT_EQ(x_.WmName(watch), "Tavrik");
  const auto geometry = x_.Geometry(watch);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->width, 25);
  EXPECT_EQ(geometry->height, 33);
  // The frame is polled because its extents may not be set yet when the window is first found.
  // Four zeros then mean no border and no title bar.
  ASSERT_TRUE(WaitUntil([&] { return x_.Frame(watch).has_value(); }));
  EXPECT_EQ(x_.Frame(watch), (FrameExtents{0, 0, 0, 0}));
  const auto states = x_.AtomNames(watch, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR"), states.end());
}

TEST_F(LinuxClockWindowTest, ShapeAndInputAreExactlyTheOutline) {
  const Window watch = desktop_.StartTavrik();
  const std::set<Pixel> outline = PixelsOf({std::begin(kOutline), std::end(kOutline)});
  // Guards the table itself: the fifteen runs add up to 449 pixels only if none overlap.
  ASSERT_EQ(outline.size(), 449u);
  // X keeps the two shapes apart: bounding decides what is drawn, input decides where the pointer
  // hits, so one can be right while the other is wrong.
  for (ShapeKind kind : {ShapeKind::kBounding, ShapeKind::kInput}) {
    const std::set<Pixel> shape = PixelsOf(x_.ShapeRectangles(watch, kind));
    EXPECT_EQ(shape, outline);
    for (Pixel inside : {Pixel{12, 16}, Pixel{1, 15}, Pixel{8, 1}, Pixel{16, 31}}) {
      EXPECT_TRUE(shape.contains(inside)) << inside.first << "," << inside.second;
    }
    // The four corners, then near misses: row 14 starts at x = 2, the top run at x = 8, and the
    // bottom run ends at x = 16.
    for (Pixel outside : {Pixel{0, 0}, Pixel{24, 0}, Pixel{0, 32}, Pixel{24, 32}, Pixel{1, 14},
                          Pixel{7, 1}, Pixel{17, 31}}) {
      EXPECT_FALSE(shape.contains(outside)) << outside.first << "," << outside.second;
    }
  }
}

TEST_F(LinuxClockWindowTest, PressOutsideTheOutlineReachesTheWindowBeneath) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = *x_.Geometry(watch);
  // Reaches 40 pixels past the watch on every side, so a press that falls through any part of the
  // watch's rectangle lands here.
  TestWindow beneath(x_, "Beneath", {at.x - 40, at.y - 40, at.width + 80, at.height + 80});
  // Inside the outline the watch, above all normal windows, takes the press: the middle
  // button saves its position and opens nothing.
  x_.MovePointer(at.x + 12, at.y + 16);
  x_.Click(Button2);
  // The saved file proves the watch has handled the click; only after that does finding no press
  // beneath mean anything.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(desktop_.IniPath()).has_value(); }));
  EXPECT_FALSE(beneath.TakeButtonPress());
  // All four points lie within the 25 x 33 rectangle but outside the outline.
  for (Pixel outside : {Pixel{0, 0}, Pixel{24, 32}, Pixel{7, 1}, Pixel{17, 31}}) {
    x_.MovePointer(at.x + outside.first, at.y + outside.second);
    x_.Click(Button3);  // the right button: on the watch it would open the menu
    EXPECT_TRUE(WaitUntil([&] { return beneath.TakeButtonPress(); }))
        << outside.first << "," << outside.second;
  }
}

TEST_F(LinuxClockWindowTest, LeftDragMovesTheWatchAndSavesWhereItWasDropped) {
  const Window watch = desktop_.StartTavrik();
  const Rect start = *x_.Geometry(watch);
  x_.MovePointer(start.x + 12, start.y + 16);
  x_.PressButton(Button1);
  // Ten moves of (10, 5) add up to the (100, 50) expected below. The grab point stays 12, 16 into
  // the watch, so its corner shifts by the same amount.
  for (int step = 1; step <= 10; ++step)
    x_.MovePointer(start.x + 12 + 10 * step, start.y + 16 + 5 * step);
  x_.ReleaseButton(Button1);
  const Rect dropped{start.x + 100, start.y + 50, 25, 33};
  EXPECT_TRUE(WaitUntil([&] { return x_.Geometry(watch) == dropped; }))
      << "watch at " << x_.Geometry(watch)->x << "," << x_.Geometry(watch)->y;
  // Positions are saved in twips, 15 to the pixel at 96 dpi.
  const std::string x_line = "X=" + std::to_string(dropped.x * 15);
  const std::string y_line = "Y=" + std::to_string(dropped.y * 15);
  EXPECT_TRUE(WaitUntil([&] {
    // A file not yet written reads as empty text, which keeps the wait going.
    const std::string ini = ReadFile(desktop_.IniPath()).value_or("");
    return ini.find(x_line) != std::string::npos && ini.find(y_line) != std::string::npos;
  })) << ReadFile(desktop_.IniPath()).value_or("(no file)");
}

}  // namespace
}  // namespace e2e
