// Follow mode on Linux: the watch rides on the active window's frame, and stays put while
// it is itself the active window.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/test_window.h"
#include "linux_desktop.h"

namespace e2e {
namespace {

constexpr char kFollowIni[] = "[WATCH]\r\nFIX=TRUE\r\n";

// Centred on the outer frame, 4 pixels above it, worked out in twips as the watch does
// (15 twips to the pixel, the watch 375 twips wide).
Rect ParkedOver(const Rect& outer) {
  const double d = std::nearbyint(outer.width * 15.0 - 375.0);
  const double left_twips = outer.x * 15.0 + std::trunc(d / 2);
  return {static_cast<int>(std::nearbyint(left_twips / 15.0)), outer.y - 4, 25, 33};
}

std::string Describe(const std::optional<Rect>& r) {
  if (!r) return "(none)";
  return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->width) + "x" +
         std::to_string(r->height);
}

class LinuxFollowTest : public ::testing::Test {
 protected:
  LinuxDesktop desktop_;
  XSession& x_ = desktop_.session();
};

TEST_F(LinuxFollowTest, WatchParksOnTheActiveWindowAndStaysWhileItIsActiveItself) {
  x_.MovePointer(2, 1020);  // away from where the watch comes up, which would activate it
  const Window watch = desktop_.StartTavrik(kFollowIni);
  TestWindow target(x_, "Follow me", {301, 300, 400, 200});
  x_.Activate(target.id());
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == target.id(); }));
  const auto frame = x_.Frame(target.id());
  ASSERT_TRUE(frame);
  EXPECT_GT(frame->top, 0) << "openbox should give the test window a title bar";
  const Rect outer = *x_.OuterGeometry(target.id());
  const Rect parked = ParkedOver(outer);
  ASSERT_TRUE(WaitUntil([&] { return x_.Geometry(watch) == parked; }))
      << "watch at " << Describe(x_.Geometry(watch)) << ", expected " << Describe(parked);

  // Hovering activates the watch; the follow step then leaves it where it is.
  x_.MovePointer(parked.x + 12, parked.y + 16);
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == watch; }));
  XMoveWindow(x_.display(), target.id(), 500, 420);
  x_.Sync();
  ASSERT_TRUE(WaitUntil([&] { return x_.OuterGeometry(target.id()) != outer; }));
  // Several ticks pass while the tip shows the time going on.
  std::optional<Window> tip;
  ASSERT_TRUE(WaitUntil([&] {
    return (tip = x_.FindViewableWindow([](const std::string& t) { return t.size() == 19; }))
        .has_value();
  }));
  const std::string first = x_.Title(*tip);
  ASSERT_TRUE(WaitUntil([&] { return x_.Title(*tip) != first; }));
  const std::string second = x_.Title(*tip);
  ASSERT_TRUE(WaitUntil([&] { return x_.Title(*tip) != second; }));
  EXPECT_EQ(x_.Geometry(watch), parked);

  // Back on the window, the watch follows it to its new place.
  x_.MovePointer(2, 1020);
  x_.Activate(target.id());
  const Rect moved = ParkedOver(*x_.OuterGeometry(target.id()));
  EXPECT_TRUE(WaitUntil([&] { return x_.Geometry(watch) == moved; }))
      << "watch at " << Describe(x_.Geometry(watch)) << ", expected " << Describe(moved);
}

}  // namespace
}  // namespace e2e
