// The popup menu as a user works it: opened by the right button at the pointer, its colours,
// its follow item and its exit, chosen with the pointer or the keyboard.
#include <gtest/gtest.h>

#include "tavrik_test.h"
#include "watch_menu.h"

namespace e2e {
namespace {

constexpr char kAwayIni[] = "[LOCATION]\r\nX=4500\r\nY=3000\r\n";  // at 300, 200 pixels

using MenuTest = TavrikTest;

TEST_P(MenuTest, RightClickInsideTheOutlineOpensTheMenuAtThePointerAndWritesNothing) {
  const Window watch = desktop_.StartTavrik();
  WatchMenu menu(desktop_, watch);
  for (Pixel inside : {Pixel{12, 16}, Pixel{8, 1}, Pixel{1, 15}}) {
    const auto opened = menu.Open(inside.first, inside.second);
    ASSERT_TRUE(opened) << "no menu at the pointer after a click on " << inside.first << ","
                        << inside.second;
    EXPECT_GT(x_.Geometry(*opened).value_or(Rect{}).height, 4 * 12) << "four rows of text at least";
    ASSERT_TRUE(menu.Dismiss());
  }
  EXPECT_FALSE(desktop_.IniText()) << "neither opening nor dismissing the menu writes";
}

// Each colour is clicked on a watch in the colour before it, started at the golden time of
// the colour clicked, whose first second lasts long enough for the menu.
TEST_P(MenuTest, EachColourClickedSavesItsIndexAndDressesTheWatchInItsTheme) {
  for (int theme : {1, 2, 3, 0}) {
    const GoldenWatch golden = GoldenWatchIn(theme);
    desktop_.SetFakeTime(golden.fake_time);
    PointerAway();
    const Window watch = desktop_.StartTavrik(
        "[WATCH]\r\nCOLOR=" + std::to_string((theme + 3) % 4) + "\r\n" + kAwayIni);
    WatchMenu menu(desktop_, watch);
    ASSERT_TRUE(menu.Open());
    ASSERT_TRUE(menu.ClickColour(theme)) << "theme " << theme;
    EXPECT_TRUE(WaitUntil([&] {
      return IniValue(desktop_.IniText(), "COLOR") == std::to_string(theme);
    })) << desktop_.IniText().value_or("(no file)");
    PointerAway();
    EXPECT_TRUE(WaitUntil([&] { return ShowsGolden(golden, WatchPixels(watch)); }))
        << "theme " << theme;
    desktop_.StopTavrik();
  }
}

TEST_P(MenuTest, FollowItemWritesTrueThenFalseAndInBetweenTheWatchRidesTheForegroundWindow) {
  PointerAway();
  const Window watch = desktop_.StartTavrik(kAwayIni);
  const auto client = desktop_.OpenClientWindow("Ride on me", {600, 500, 300, 160});
  // Let the new window take the focus first: one that is still being mapped when the menu
  // opens takes the keyboard away from it.
  x_.Activate(client->id());
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == client->id(); }));
  WatchMenu menu(desktop_, watch);
  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.Click(MenuItem::kFollow));
  EXPECT_TRUE(WaitUntil([&] { return IniValue(desktop_.IniText(), "FIX") == "TRUE"; }))
      << desktop_.IniText().value_or("(no file)");
  // The pointer on the watch made it the foreground window; the client takes that back.
  PointerAway();
  x_.Activate(client->id());
  const Rect parked = WatchParkedOver(*client->OuterRect());
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == parked; }))
      << "watch at " << Describe(WatchAt(watch)) << ", expected " << Describe(parked);

  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.PressEnterOn(MenuItem::kFollow));
  EXPECT_TRUE(WaitUntil([&] { return IniValue(desktop_.IniText(), "FIX") == "FALSE"; }))
      << desktop_.IniText().value_or("(no file)");
  PointerAway();
  x_.Activate(client->id());
  XMoveWindow(x_.display(), client->id(), 200, 600);
  x_.Sync();
  ASSERT_TRUE(WaitUntil([&] { return WatchParkedOver(*client->OuterRect()) != parked; }));
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_EQ(WatchAt(watch), parked) << "follow mode is off again";
  EXPECT_EQ(IniValue(desktop_.IniText(), "X"), "4500") << "following saves no position";
}

TEST_P(MenuTest, RightDragOntoAnItemAndReleaseChoosesNothing) {
  PointerAway();
  const Window watch = desktop_.StartTavrik(kAwayIni);
  WatchMenu menu(desktop_, watch);
  for (MenuItem item : {MenuItem::kFollow, MenuItem::kExit}) {
    const int index = static_cast<int>(item);
    ASSERT_TRUE(menu.RightDragOnto(item)) << "item " << index;
    // Only the left button chooses: after a second of ticks the program still runs and has
    // written nothing.
    ASSERT_TRUE(TwoSecondsTicked(watch)) << "item " << index;
    EXPECT_TRUE(desktop_.TavrikRunning()) << "item " << index;
    EXPECT_EQ(desktop_.IniText(), kAwayIni) << "item " << index;
    ASSERT_TRUE(menu.Dismiss());
  }
}

TEST_P(MenuTest, ExitEndsTheProgramAndLeavesTheFileByteForByte) {
  const std::string ini = "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";
  PointerAway();
  const Window watch = desktop_.StartTavrik(ini);
  WatchMenu menu(desktop_, watch);
  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.Click(MenuItem::kExit));
  ASSERT_TRUE(desktop_.WaitForTavrikToEnd());
  EXPECT_EQ(desktop_.IniText(), ini);
}

TEST_P(MenuTest, ExitInFollowModeAfterTheWatchWasMovedLeavesTheFileByteForByte) {
  const std::string ini = "[WATCH]\r\nFIX=TRUE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";
  PointerAway();
  const Window watch = desktop_.StartTavrik(ini);
  const auto client = desktop_.OpenClientWindow("Ride on me", {600, 500, 300, 160});
  x_.Activate(client->id());
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(watch) == WatchParkedOver(*client->OuterRect()); }));
  WatchMenu menu(desktop_, watch);
  ASSERT_TRUE(menu.Open());
  ASSERT_TRUE(menu.PressEnterOn(MenuItem::kExit));
  ASSERT_TRUE(desktop_.WaitForTavrikToEnd());
  EXPECT_EQ(desktop_.IniText(), ini);
}

TAVRIK_TEST_BOTH_BUILDS(MenuTest);

}  // namespace
}  // namespace e2e
