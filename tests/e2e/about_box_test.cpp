// The About box: opened from the menu, centred, off the taskbar, closed by Enter only, and
// followed like any other window while the clock runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tavrik_test.h"
#include "watch_menu.h"

namespace e2e {
namespace {

constexpr char kAboutTitle[] = "バージョン情報";

bool IsAboutTitle(const std::string& title) { return title == kAboutTitle; }

class AboutBoxTest : public TavrikTest {
 protected:
  // Chooses バージョン情報 from the watch's menu and waits for the box, the pointer away.
  std::optional<Window> OpenAboutBox(Window watch) {
    WatchMenu menu(desktop_, watch);
    if (!menu.Open() || !menu.Click(MenuItem::kAbout)) return std::nullopt;
    PointerAway();
    return x_.WaitForWindowByTitle(kAboutTitle);
  }
  // Centred as a whole, frame included. Openbox frames the Linux dialog, so its outer
  // rectangle is what was centred; Wine centres its own frame, which lies within a few
  // pixels of the client area that X sees.
  bool Centred(Window about) {
    if (GetParam() == Build::kLinux) {
      const Rect outer = *x_.OuterGeometry(about);
      return std::abs(outer.x + outer.width / 2 - kScreenWidth / 2) <= 1 &&
             std::abs(outer.y + outer.height / 2 - kScreenHeight / 2) <= 1;
    }
    const Rect client = *x_.Geometry(about);
    return std::abs(client.x + client.width / 2 - kScreenWidth / 2) <= 4 &&
           std::abs(client.y + client.height / 2 - kScreenHeight / 2) <= 16;
  }
  // Riding on the box's title bar: centred over it, its top 4 pixels above the box's.
  bool RidesOn(Window watch, Window about) {
    const auto outer = x_.OuterGeometry(about);
    const Rect at = WatchAt(watch);
    if (GetParam() == Build::kLinux) return outer && at == WatchParkedOver(*outer);
    const Rect client = *x_.Geometry(about);
    return std::abs(2 * at.x + kWatchWidth - (2 * client.x + client.width)) <= 2 &&
           at.y + 4 < client.y && at.y + 4 >= client.y - 40;
  }
};

TEST_P(AboutBoxTest, OpensCentredOffTheTaskbarAndOnlyEnterClosesItWhileTheClockRuns) {
  // Follow mode makes the ticks visible: the watch rides on the About box while it is open.
  PointerAway();
  const Window watch =
      desktop_.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n[LOCATION]\r\nX=1500\r\nY=1500\r\n");
  const auto about = OpenAboutBox(watch);
  ASSERT_TRUE(about) << "no About box";
  const Rect client = *x_.Geometry(*about);
  EXPECT_EQ(client.width, 3945 / kTwipsPerPixel);
  EXPECT_EQ(client.height, 1125 / kTwipsPerPixel);
  EXPECT_TRUE(WaitUntil([&] {
    const auto states = x_.AtomNames(*about, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end();
  }));
  EXPECT_TRUE(WaitUntil([&] { return Centred(*about); }))
      << "outer " << Describe(x_.OuterGeometry(*about));
  x_.Activate(*about);
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == *about; }));
  EXPECT_TRUE(WaitUntil([&] { return RidesOn(watch, *about); }))
      << "watch at " << Describe(WatchAt(watch)) << ", box " << Describe(x_.Geometry(*about));

  // Esc does nothing: after it, the box is moved and the watch, still ticking, follows it.
  x_.PressKey("Escape");
  XMoveWindow(x_.display(), *about, client.x + 40, client.y + 30);
  x_.Sync();
  ASSERT_TRUE(WaitUntil([&] { return x_.Geometry(*about) && x_.Geometry(*about)->x != client.x; }));
  EXPECT_TRUE(WaitUntil([&] { return RidesOn(watch, *about); }))
      << "watch at " << Describe(WatchAt(watch)) << ", box " << Describe(x_.Geometry(*about));
  EXPECT_TRUE(x_.FindViewableWindow(IsAboutTitle)) << "Esc closed the About box";

  x_.PressKey("Return");
  EXPECT_TRUE(WaitUntil([&] { return !x_.FindViewableWindow(IsAboutTitle); }));
}

TEST_P(AboutBoxTest, RuleIsAWhiteRowAboveTwoDarkRowsAcrossTheBox) {
  PointerAway();
  const Window watch = desktop_.StartTavrik();
  const auto about = OpenAboutBox(watch);
  ASSERT_TRUE(about) << "no About box";
  // The white line lies at 870 twips, row 58; the two-pixel dark one at 885 twips covers
  // rows 59 and 60, as Windows draws a two-pixel pen. Rows 57 and 61 show the box's own face.
  const auto Column = [&](int x) {
    const Rect client = *x_.Geometry(*about);
    return x_.ScreenPixels({client.x + x, client.y + 57, 1, 5});
  };
  const auto Dark = [](std::uint32_t c) {
    return (c >> 16 & 0xFF) < 0x40 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40;
  };
  for (int x : {2, 130, 260}) {
    std::vector<std::uint32_t> rows;
    // The box may still be painting when it first maps.
    const bool shown = WaitUntil([&] {
      rows = Column(x);
      return rows.size() == 5 && rows[1] == 0xFFFFFF && Dark(rows[2]) && Dark(rows[3]);
    });
    EXPECT_TRUE(shown) << "column " << x << ", rows 57-61: " << ::testing::PrintToString(rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], rows[4]) << "column " << x;
    EXPECT_FALSE(rows[0] == 0xFFFFFF || Dark(rows[0])) << "column " << x << ": " << rows[0];
  }
  x_.PressKey("Return");
  EXPECT_TRUE(WaitUntil([&] { return !x_.FindViewableWindow(IsAboutTitle); }));
}

TAVRIK_TEST_BOTH_BUILDS(AboutBoxTest);

}  // namespace
}  // namespace e2e
