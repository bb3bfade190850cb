// The popup menu and the About box on Linux, opened with the right button as a user does.
#include <gtest/gtest.h>

#include <cstdlib>

#include "linux_desktop.h"

namespace e2e {
namespace {

constexpr char kMenuType[] = "_NET_WM_WINDOW_TYPE_MENU";
constexpr char kAboutTitle[] = "バージョン情報";

class LinuxMenuTest : public ::testing::Test {
 protected:
  // Right-clicks the centre pin and returns the menu window.
  std::optional<Window> OpenMenu(const Rect& watch, int& pointer_x, int& pointer_y) {
    pointer_x = watch.x + 12;
    pointer_y = watch.y + 16;
    x_.MovePointer(pointer_x, pointer_y);
    x_.Click(Button3);
    std::optional<Window> menu;
    WaitUntil([&] { return (menu = x_.FindViewableWindowOfType(kMenuType)).has_value(); });
    return menu;
  }

  LinuxDesktop desktop_;
  XSession& x_ = desktop_.session();
};

TEST_F(LinuxMenuTest, RightClickOpensTheMenuAtThePointerAndEscapeDismissesIt) {
  const Window watch = desktop_.StartTavrik();
  int px = 0, py = 0;
  const auto menu = OpenMenu(*x_.Geometry(watch), px, py);
  ASSERT_TRUE(menu) << "no menu window appeared";
  const Rect at = *x_.Geometry(*menu);
  EXPECT_LE(std::abs(at.x - px), 2) << "menu left " << at.x << ", pointer " << px;
  EXPECT_LE(std::abs(at.y - py), 2) << "menu top " << at.y << ", pointer " << py;
  EXPECT_GT(at.height, 4 * 12) << "four rows of text at least";
  x_.PressKey("Escape");
  EXPECT_TRUE(WaitUntil([&] { return !x_.FindViewableWindowOfType(kMenuType); }));
  EXPECT_FALSE(ReadFile(desktop_.IniPath())) << "a dismissed menu writes nothing";
}

TEST_F(LinuxMenuTest, AboutBoxIsACentredFixedDialogThatOnlyEnterClosesWhileTheClockRuns) {
  // Follow mode makes the ticks visible: the watch rides on the About box while it is open.
  const Window watch = desktop_.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  int px = 0, py = 0;
  ASSERT_TRUE(OpenMenu(*x_.Geometry(watch), px, py));
  // 色変更, アクティブウィンドウに張り付く, then バージョン情報.
  for (const char* key : {"Down", "Down", "Down", "Return"}) x_.PressKey(key);
  x_.MovePointer(2, 1020);
  const auto about = x_.WaitForWindowByTitle(kAboutTitle);
  ASSERT_TRUE(about) << "no About box";
  const Rect client = *x_.Geometry(*about);
  EXPECT_EQ(client.width, 263);  // 3945 x 1125 twips
  EXPECT_EQ(client.height, 75);
  const auto states = x_.AtomNames(*about, "_NET_WM_STATE");
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR"), states.end());
  EXPECT_TRUE(WaitUntil([&] {
    const Rect outer = *x_.OuterGeometry(*about);
    return std::abs(outer.x + outer.width / 2 - 640) <= 1 &&
           std::abs(outer.y + outer.height / 2 - 512) <= 1;
  })) << "outer "
      << Describe(x_.OuterGeometry(*about));
  x_.Activate(*about);
  ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == *about; }));
  EXPECT_TRUE(WaitUntil([&] {
    return x_.Geometry(watch) == WatchParkedOver(*x_.OuterGeometry(*about));
  })) << "watch at "
      << Describe(x_.Geometry(watch));

  // Esc does nothing: after it, the box is moved and the watch, still ticking, follows it.
  x_.PressKey("Escape");
  XMoveWindow(x_.display(), *about, client.x + 40, client.y + 30);
  x_.Sync();
  ASSERT_TRUE(WaitUntil([&] { return x_.Geometry(*about) && x_.Geometry(*about)->x != client.x; }));
  EXPECT_TRUE(WaitUntil([&] {
    return x_.Geometry(watch) == WatchParkedOver(*x_.OuterGeometry(*about));
  })) << "watch at "
      << Describe(x_.Geometry(watch));
  EXPECT_TRUE(x_.FindWindowByTitle(kAboutTitle)) << "Esc closed the About box";

  x_.PressKey("Return");
  EXPECT_TRUE(WaitUntil([&] { return !x_.FindWindowByTitle(kAboutTitle); }));
}

}  // namespace
}  // namespace e2e
