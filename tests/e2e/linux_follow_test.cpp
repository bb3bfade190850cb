// Follow mode on Linux: the watch rides on the active window's frame, and stays put while
// it is itself the active window.
#include <gtest/gtest.h>

#include "driver/test_window.h"
#include "linux_desktop.h"

namespace e2e {
namespace {

constexpr char kFollowIni[] = "[WATCH]\r\nFIX=TRUE\r\n";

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
  const Rect parked = WatchParkedOver(outer);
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
  const Rect moved = WatchParkedOver(*x_.OuterGeometry(target.id()));
  EXPECT_TRUE(WaitUntil([&] { return x_.Geometry(watch) == moved; }))
      << "watch at " << Describe(x_.Geometry(watch)) << ", expected " << Describe(moved);
}

}  // namespace
}  // namespace e2e
