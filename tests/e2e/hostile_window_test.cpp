// Follow mode beside a window whose frame extents another program has set to anything it
// likes: the watch may be moved far away, but it keeps running and follows the next window.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include "tavrik_test.h"

namespace e2e {
namespace {

using HostileWindowTest = TavrikTest;

// Xlib hands 32-bit items back as longs, with or without the sign carried into the rest.
unsigned long Cardinal(long item) { return static_cast<unsigned long>(item) & 0xFFFFFFFFUL; }

TEST_P(HostileWindowTest, HugeFrameExtentsNeverBreakFollowMode) {
  struct Case {
    const char* name;
    unsigned long left, right, top, bottom;
  };
  const Case cases[] = {
      {"AllLargest", 0xFFFFFFFFUL, 0xFFFFFFFFUL, 0xFFFFFFFFUL, 0xFFFFFFFFUL},
      {"NearTwoToThe31", 0x7FFFFFFFUL, 0x7FFFFFFFUL, 0x80000000UL, 0x7FFFFFFEUL},
      {"LopsidedPair", 0, 0xFFFFFFFFUL, 0x80000001UL, 0},
  };
  PointerAway();
  const Window watch = desktop_.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  const auto plain = desktop_.OpenClientWindow("Plain", {200, 600, 300, 160});
  for (const Case& c : cases) {
    const auto hostile = desktop_.OpenClientWindow(c.name, {600, 300, 300, 160});
    x_.Activate(hostile->id());
    const Rect parked = WatchParkedOver(*hostile->OuterRect());
    ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == parked; })) << c.name;
    long extents[4] = {static_cast<long>(c.left), static_cast<long>(c.right),
                       static_cast<long>(c.top), static_cast<long>(c.bottom)};
    XChangeProperty(x_.display(), hostile->id(),
                    XInternAtom(x_.display(), "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(extents), 4);
    x_.Sync();
    // Wherever the sums put it, even off the screen: the watch has seen the extents.
    EXPECT_TRUE(WaitUntil([&] { return WatchAt(watch) != parked; })) << c.name;
    const auto frame = x_.Frame(hostile->id());
    ASSERT_TRUE(frame && Cardinal(frame->left) == c.left && Cardinal(frame->top) == c.top)
        << c.name << ": the window manager reset the extents";

    x_.Activate(plain->id());
    EXPECT_TRUE(WaitUntil([&] { return WatchAt(watch) == WatchParkedOver(*plain->OuterRect()); }))
        << c.name << ": watch at " << Describe(WatchAt(watch)) << "; log: " << desktop_.LogText();
  }
}

INSTANTIATE_TEST_SUITE_P(, HostileWindowTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
