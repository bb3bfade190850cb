// The watch window as the user meets it: its frame, states, outline and where presses go.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/test_window.h"
#include "tavrik_test.h"

namespace e2e {
namespace {

bool Has(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

using ClockWindowTest = TavrikTest;

TEST_P(ClockWindowTest, IsAFramelessTopmostWindowOfWatchSizeOffTheTaskbar) {
  const Window watch = desktop_.StartTavrik();
  EXPECT_EQ(x_.NetWmName(watch), "Tavrik");
  EXPECT_EQ(x_.WmName(watch), "Tavrik");
  const auto geometry = x_.Geometry(watch);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->width, kWatchWidth);
  EXPECT_EQ(geometry->height, kWatchHeight);
  ASSERT_TRUE(WaitUntil([&] { return x_.Frame(watch).has_value(); }));
  EXPECT_EQ(x_.Frame(watch), (FrameExtents{0, 0, 0, 0}));
  // Wine derives both states from the window's own, topmost and a tool window, a moment
  // after mapping it.
  EXPECT_TRUE(WaitUntil([&] {
    return Has(x_.AtomNames(watch, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE");
  })) << ::testing::PrintToString(x_.AtomNames(watch, "_NET_WM_STATE"));
  EXPECT_TRUE(Has(x_.AtomNames(watch, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_P(ClockWindowTest, ShapeIsExactlyTheFifteenOutlineRectangles) {
  const Window watch = desktop_.StartTavrik();
  ASSERT_TRUE(WaitUntil([&] { return !x_.ShapeRectangles(watch, ShapeKind::kBounding).empty(); }));
  const std::set<Pixel> outline = PixelsOf(Outline());
  ASSERT_EQ(outline.size(), 449u);
  const std::vector<Rect> bounding = x_.ShapeRectangles(watch, ShapeKind::kBounding);
  EXPECT_EQ(bounding, Outline());
  // Input reaches only pixels inside both shapes: Wine leaves the input shape whole and
  // lets the bounding shape cut it, the Linux build sets both.
  const std::set<Pixel> input = PixelsOf(x_.ShapeRectangles(watch, ShapeKind::kInput));
  std::set<Pixel> takes_input;
  for (const Pixel& p : PixelsOf(bounding)) {
    if (input.contains(p)) takes_input.insert(p);
  }
  for (const std::set<Pixel>& shape : {PixelsOf(bounding), takes_input}) {
    EXPECT_EQ(shape, outline);
    for (Pixel inside : {Pixel{12, 16}, Pixel{1, 15}, Pixel{8, 1}, Pixel{16, 31}}) {
      EXPECT_TRUE(shape.contains(inside)) << inside.first << "," << inside.second;
    }
    for (Pixel outside : {Pixel{0, 0}, Pixel{24, 0}, Pixel{0, 32}, Pixel{24, 32}, Pixel{1, 14},
                          Pixel{7, 1}, Pixel{17, 31}}) {
      EXPECT_FALSE(shape.contains(outside)) << outside.first << "," << outside.second;
    }
  }
}

TEST_P(ClockWindowTest, PressOutsideTheOutlineReachesTheWindowBeneath) {
  PointerAway();  // a pointer on the watch would make it the active window
  const Window watch = desktop_.StartTavrik();
  const Rect at = WatchAt(watch);
  TestWindow beneath(x_, "Beneath", {at.x - 40, at.y - 40, at.width + 80, at.height + 80});
  x_.Activate(beneath.id());
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == beneath.id(); }));
  // Inside the outline the watch, above all normal windows, takes the press: the middle
  // button saves its position and opens nothing.
  x_.MovePointer(at.x + 12, at.y + 16);
  x_.Click(Button2);
  ASSERT_TRUE(WaitUntil([&] { return IniValue(desktop_.IniText(), "Y").has_value(); }));
  EXPECT_FALSE(beneath.TakeButtonPress());
  for (Pixel outside : {Pixel{0, 0}, Pixel{24, 32}, Pixel{7, 1}, Pixel{17, 31}}) {
    x_.MovePointer(at.x + outside.first, at.y + outside.second);
    x_.Click(Button3);  // the right button: on the watch it would open the menu
    EXPECT_TRUE(WaitUntil([&] { return beneath.TakeButtonPress(); }))
        << outside.first << "," << outside.second;
    EXPECT_TRUE(desktop_.MenuWindows(watch).empty()) << outside.first << "," << outside.second;
  }
}

TAVRIK_TEST_BOTH_BUILDS(ClockWindowTest);

}  // namespace
}  // namespace e2e
