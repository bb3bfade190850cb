// What a start restores: theme, follow mode and position from Tavrik.ini, or a centred black
// watch without one; a saved position off the screen is pulled back onto it.
#include <gtest/gtest.h>

#include "tavrik_test.h"

namespace e2e {
namespace {

using StartupTest = TavrikTest;

TEST_P(StartupTest, WithoutAFileTheWatchComesUpCentredInTheme0AndWritesNothing) {
  const GoldenWatch black = GoldenWatchIn(0);
  desktop_.SetFakeTime(black.fake_time);
  PointerAway();
  const Window watch = desktop_.StartTavrik();
  // X = trunc((1280 * 15 - 375) / 2) = 9412 twips, Y = trunc((1024 * 15 - 495) / 2) = 7432.
  EXPECT_EQ(WatchAt(watch), (Rect{627, 495, kWatchWidth, kWatchHeight}));
  EXPECT_TRUE(WaitUntil([&] { return ShowsGolden(black, WatchPixels(watch)); }));
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_FALSE(desktop_.IniText()) << "a start only reads the settings";
}

TEST_P(StartupTest, SavedThemeFollowModeAndPositionAreAllRestored) {
  const GoldenWatch pink = GoldenWatchIn(2);
  desktop_.SetFakeTime(pink.fake_time);
  PointerAway();
  const Window watch =
      desktop_.StartTavrik("[WATCH]\r\nCOLOR=2\r\nFIX=TRUE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n");
  const Rect saved{300, 200, kWatchWidth, kWatchHeight};
  EXPECT_EQ(WatchAt(watch), saved);
  EXPECT_TRUE(WaitUntil([&] { return ShowsGolden(pink, WatchPixels(watch)); }));
  // With no other window to ride on, follow mode leaves the watch where the file put it...
  ASSERT_TRUE(TwoSecondsTicked(watch));
  EXPECT_EQ(WatchAt(watch), saved);
  // ...until a window comes to the foreground.
  const auto client = desktop_.OpenClientWindow("Ride on me", {600, 500, 300, 160});
  x_.Activate(client->id());
  EXPECT_TRUE(WaitUntil([&] { return WatchAt(watch) == WatchParkedOver(*client->OuterRect()); }))
      << "watch at " << Describe(WatchAt(watch)) << " over " << Describe(client->OuterRect());
}

TEST_P(StartupTest, SavedPositionOffTheScreenIsPulledBackFlushWithTheEdgeItCrossed) {
  struct Case {
    const char* x;
    const char* y;
    Rect at;
  };
  const Case cases[] = {
      {"-600", "99999", {0, kScreenHeight - kWatchHeight, kWatchWidth, kWatchHeight}},
      {"99999", "-60", {kScreenWidth - kWatchWidth, 0, kWatchWidth, kWatchHeight}},
  };
  PointerAway();
  for (const Case& c : cases) {
    const Window watch =
        desktop_.StartTavrik(std::string("[LOCATION]\r\nX=") + c.x + "\r\nY=" + c.y + "\r\n");
    EXPECT_EQ(WatchAt(watch), c.at) << "X=" << c.x << " Y=" << c.y;
    desktop_.StopTavrik();
  }
}

TAVRIK_TEST_BOTH_BUILDS(StartupTest);

}  // namespace
}  // namespace e2e
