// The native watch's menu: opened at the pointer by the right button, its submenu choosing a
// theme that is saved and worn, and its About box, which OK closes.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

class WaylandMenuTest : public WaylandWatchTest {};

TEST_P(WaylandMenuTest, MenuAndSubmenuChooseATheme) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  const auto menu = OpenMenu();
  ASSERT_TRUE(menu) << "no menu at the pointer";
  EXPECT_LE(std::abs(menu->x - (kWatchX + 12)), 12);
  EXPECT_LE(std::abs(menu->y - (kWatchY + 16)), 12);
  const Screenshot before_submenu = Capture();
  const auto colours = HoverItem(*menu, 0);
  ASSERT_TRUE(colours) << "no highlight on the colours item";
  std::optional<Rect> submenu;
  const Rect right_of{menu->x + menu->width - 4, menu->y - 40, 400, 300};
  ASSERT_TRUE(WaitUntil([&] {
    submenu = ChangedBox(before_submenu, Capture(), right_of, *menu);
    return submenu && submenu->height > 40;
  })) << "no submenu";
  WaitUntil([&] { return ChangedBox(before_submenu, Capture(), right_of, *menu) == *submenu; });
  // Along the colours item's row into the submenu, then down to the fourth theme.
  compositor().MovePointer(submenu->x + submenu->width / 2, colours->second);
  const auto white = HoverItem(*submenu, 3);
  ASSERT_TRUE(white) << "the submenu has no fourth item";
  ASSERT_TRUE(ChooseHighlighted(*submenu));
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return Ini("COLOR") == "3"; }));
  // The white theme's strap, which no hand crosses.
  const golden::GoldenPicture strap = GoldenWatchIn(3).picture;
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::uint32_t> pixels = WatchPixels();
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < kWatchWidth; ++x) {
        const auto want = strap.At(x, y);
        if (want && *want != pixels[static_cast<std::size_t>(y) * kWatchWidth + x]) return false;
      }
    }
    return true;
  }));
}

TEST_P(WaylandMenuTest, AboutBoxShowsTheIconAndOkClosesIt) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  const auto menu = OpenMenu();
  ASSERT_TRUE(menu) << "no menu at the pointer";
  const auto about = HoverItem(*menu, 2);
  ASSERT_TRUE(about) << "the menu has no third item";
  ASSERT_TRUE(ChooseHighlighted(*menu));
  PointerAway();
  const golden::GoldenPicture icon = golden::LoadGolden(std::string("program-icon.txt"));
  std::optional<std::pair<int, int>> at;
  auto find_icon = [&] {
    const Screenshot shot = Capture();
    at.reset();
    const auto matches = [&](int left, int top) {
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          const auto want = icon.At(x, y);
          if (want && shot.At(left + x, top + y) != *want) return false;
        }
      }
      return true;
    };
    for (int y = 0; y + 32 <= shot.height && !at; ++y) {
      for (int x = 0; x + 32 <= shot.width && !at; ++x) {
        if (matches(x, y)) at = {x, y};
      }
    }
    return at.has_value();
  };
  ASSERT_TRUE(WaitUntil(find_icon)) << "no About box with the program's icon";
  // OK lies 205 - 12 pixels right of the icon and 8 - 14 below, 53 x 23.
  compositor().MovePointer(at->first + 193 + 26, at->second - 6 + 11);
  compositor().Click(1);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return !find_icon(); })) << "OK did not close the About box";
}

TAVRIK_TEST_ON_LAYER_SHELL(WaylandMenuTest);

}  // namespace
}  // namespace e2e
