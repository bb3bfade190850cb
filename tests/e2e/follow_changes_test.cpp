// Follow mode while the followed window changes after the watch has parked on it: moved by the
// window manager or by its program, resized, stripped of its title bar, framed anew, retitled
// to and from the watch's caption, another window activated, the window closed. Each time the watch
// must be drawn where the window now is; and while nothing changes, the follow steps ask the X
// server nothing.
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/request_record.h"
#include "tavrik_test.h"

namespace e2e {
namespace {

class FollowChangesTest : public TavrikTest {
 protected:
  // Both where the watch's window is and what the screen shows there: the watch's face, as
  // its golden picture at the faked start shows it but for the hands moved since.
  bool DrawnAt(Window watch, const Rect& at) {
    return WatchAt(watch) == at && UnlikeTheGolden(x_.ScreenPixels(at)) <= kMovedHandPixels;
  }
  int UnlikeTheGolden(const std::vector<std::uint32_t>& screen) {
    if (screen.size() != std::size_t{kWatchWidth} * kWatchHeight) return kWatchWidth * kWatchHeight;
    int unlike = 0;
    for (int y = 0; y < kWatchHeight; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = golden_.At(x, y);
        if (want && *want != screen[y * kWatchWidth + x]) ++unlike;
      }
    }
    return unlike;
  }
  // A still watch differs in none; its second hand sweeping the first minute, in up to 14; the
  // watch anywhere else, in a hundred or more.
  static constexpr int kMovedHandPixels = 40;
  const golden::GoldenPicture golden_ = GoldenWatchIn(0).picture;
  bool ParkedOn(Window watch, ClientWindow& target) {
    const auto outer = target.OuterRect();
    return outer && DrawnAt(watch, WatchParkedOver(*outer));
  }
  std::string Where(Window watch, ClientWindow& target) {
    return "watch at " + Describe(WatchAt(watch)) + ", window at " + Describe(target.OuterRect());
  }
  // Waits until the window manager has put the window somewhere else.
  bool Changed(ClientWindow& target, const Rect& before) {
    return WaitUntil([&] { return target.OuterRect() != before; });
  }

  void Retitle(Window window, const std::string& title) {
    XStoreName(x_.display(), window, title.c_str());
    XChangeProperty(x_.display(), window, XInternAtom(x_.display(), "_NET_WM_NAME", False),
                    XInternAtom(x_.display(), "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    x_.Sync();
  }

  // Unmapped, the window manager lets it go, frame and all; mapped again, it frames it anew.
  void WithdrawAndMapElsewhere(ClientWindow& target, int x, int y) {
    XUnmapWindow(x_.display(), target.id());
    x_.Sync();
    ASSERT_TRUE(WaitUntil([&] { return !x_.Viewable(target.id()); }));
    XMoveWindow(x_.display(), target.id(), x, y);
    XMapWindow(x_.display(), target.id());
    x_.Sync();
    ASSERT_TRUE(WaitUntil([&] { return x_.Viewable(target.id()); }));
    Activate(target);
  }

  void DropTitleBar(Window window) {
    unsigned long hints[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    const Atom motif = XInternAtom(x_.display(), "_MOTIF_WM_HINTS", False);
    XChangeProperty(x_.display(), window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    x_.Sync();
  }

  Window StartFollowing() {
    PointerAway();
    return desktop_.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  }
  void Activate(ClientWindow& target) {
    x_.Activate(target.id());
    ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == target.id(); }));
  }
};

enum class Change {
  kMovedByTheWindowManager,
  kMovedByItsProgram,
  kResizedByItsProgram,
  kTitleBarDropped,
  kWithdrawnAndMappedElsewhere
};

struct ChangeCase {
  const char* name;
  Change change;
};

TEST_P(FollowChangesTest, WatchFollowsTheForegroundWindowToWhereverItChanges) {
  const ChangeCase cases[] = {
      {"MovedByTheWindowManager", Change::kMovedByTheWindowManager},
      {"MovedByItsProgram", Change::kMovedByItsProgram},
      {"ResizedByItsProgram", Change::kResizedByItsProgram},
      {"TitleBarDropped", Change::kTitleBarDropped},
      {"WithdrawnAndMappedElsewhere", Change::kWithdrawnAndMappedElsewhere},
  };
  const Window watch = StartFollowing();
  for (const ChangeCase& c : cases) {
    const auto target = desktop_.OpenClientWindow(c.name, {300, 300, 400, 200});
    Activate(*target);
    ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *target); }))
        << c.name << ": " << Where(watch, *target);
    const Rect before = *target->OuterRect();
    switch (c.change) {
      case Change::kMovedByTheWindowManager:
        x_.MoveFrame(target->id(), 460, 420);
        break;
      case Change::kMovedByItsProgram:
        XMoveWindow(x_.display(), target->id(), 620, 540);
        break;
      case Change::kResizedByItsProgram:
        XResizeWindow(x_.display(), target->id(), 150, 320);
        break;
      case Change::kTitleBarDropped:
        DropTitleBar(target->id());
        break;
      case Change::kWithdrawnAndMappedElsewhere:
        WithdrawAndMapElsewhere(*target, 620, 540);
        break;
    }
    x_.Sync();
    ASSERT_TRUE(Changed(*target, before)) << c.name << ": the window manager made no change";
    EXPECT_TRUE(WaitUntil([&] { return ParkedOn(watch, *target); }))
        << c.name << ": " << Where(watch, *target);
  }
}

TEST_P(FollowChangesTest, RetitledToTheCaptionTheWindowIsLeftAndRetitledBackItIsFollowed) {
  const Window watch = StartFollowing();
  const auto target = desktop_.OpenClientWindow("Follow me", {300, 300, 400, 200});
  Activate(*target);
  ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *target); })) << Where(watch, *target);
  const Rect parked = WatchAt(watch);

  Retitle(target->id(), "Tavrik");
  const Rect before = *target->OuterRect();
  XMoveWindow(x_.display(), target->id(), 600, 500);
  ASSERT_TRUE(Changed(*target, before));
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_TRUE(DrawnAt(watch, parked)) << "titled as the watch: " << Where(watch, *target);

  Retitle(target->id(), "Follow me again");
  EXPECT_TRUE(WaitUntil([&] { return ParkedOn(watch, *target); })) << Where(watch, *target);
}

TEST_P(FollowChangesTest, WatchRidesWhicheverOfTwoWindowsIsActivatedWhereItIsThen) {
  const Window watch = StartFollowing();
  const auto first = desktop_.OpenClientWindow("First", {100, 200, 300, 160});
  const auto second = desktop_.OpenClientWindow("Second", {700, 500, 300, 160});
  Activate(*first);
  ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *first); })) << Where(watch, *first);
  Activate(*second);
  ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *second); })) << Where(watch, *second);

  // The first window moves while the second is active: the watch stays on the second...
  const Rect before = *first->OuterRect();
  XMoveWindow(x_.display(), first->id(), 200, 600);
  ASSERT_TRUE(Changed(*first, before));
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_TRUE(ParkedOn(watch, *second)) << Where(watch, *second);
  // ...and goes to the first's new place once it is active again.
  Activate(*first);
  EXPECT_TRUE(WaitUntil([&] { return ParkedOn(watch, *first); })) << Where(watch, *first);
}

TEST_P(FollowChangesTest, ClosedWindowHandsTheWatchOnAndTheLastOneLeavesItWhereItWas) {
  const Window watch = StartFollowing();
  auto first = desktop_.OpenClientWindow("First", {100, 200, 300, 160});
  auto second = desktop_.OpenClientWindow("Second", {700, 500, 300, 160});
  Activate(*second);
  ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *second); })) << Where(watch, *second);

  // The window manager activates the window that was active before the closed one.
  const Window first_id = first->id();
  second.reset();
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == first_id; }));
  EXPECT_TRUE(WaitUntil([&] { return ParkedOn(watch, *first); })) << Where(watch, *first);

  const Rect parked = WatchAt(watch);
  first.reset();
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_TRUE(DrawnAt(watch, parked)) << "watch at " << Describe(WatchAt(watch));
  EXPECT_TRUE(desktop_.TavrikRunning());
}

// The follow step reads the active window, its title and its rectangle; while none of them
// changes, it reads them from what the X server said before, not from the server. So it does
// while it rides on another window, and while the watch itself is the active window after a
// hover, which it knows by its own caption.
TEST_P(FollowChangesTest, FollowStepsOnAStillDesktopSendNoQueries) {
  const Window watch = StartFollowing();
  const auto target = desktop_.OpenClientWindow("Still", {300, 300, 400, 200});
  Activate(*target);
  ASSERT_TRUE(WaitUntil([&] { return ParkedOn(watch, *target); })) << Where(watch, *target);
  const Rect parked = WatchAt(watch);
  const auto expect_no_queries = [&](const char* state) {
    ASSERT_TRUE(TwoSecondsTicked(watch));  // the steps before have read what they need
    RequestRecord record(DisplayString(x_.display()), watch);
    // Four seconds of ticks: eight follow steps.
    ASSERT_TRUE(TwoSecondsTicked(watch));
    ASSERT_TRUE(TwoSecondsTicked(watch));
    ASSERT_TRUE(record.Stop());
    EXPECT_GE(record.Total(), 3) << state << ": the recording missed the watch's repaints";
    for (const int query : {X_GetProperty, X_GetGeometry, X_TranslateCoords, X_QueryTree,
                            X_GetWindowAttributes, X_InternAtom}) {
      EXPECT_EQ(record.Count(query), 0) << state << ": request opcode " << query;
    }
    EXPECT_TRUE(DrawnAt(watch, parked)) << state << ": watch at " << Describe(WatchAt(watch));
  };
  expect_no_queries("riding on another window");

  // A hover activates the watch; the pointer then leaves, and the tip with it.
  const int hover_x = parked.x + 12, hover_y = parked.y + 16;
  x_.MovePointer(hover_x, hover_y);
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == watch; }));
  ASSERT_TRUE(WaitUntil([&] { return desktop_.TipNear(watch, hover_x, hover_y).has_value(); }));
  PointerAway();
  ASSERT_TRUE(WaitUntil([&] { return !desktop_.TipNear(watch, hover_x, hover_y); }));
  expect_no_queries("itself the active window");
}

INSTANTIATE_TEST_SUITE_P(, FollowChangesTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
