// The Windows build under Wine driven by the real pointer and keyboard: dragging the watch,
// choosing from its popup menu and opening the About box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "clock/form1.h"
#include "menu/frm_menu.h"
#include "unit/fake_platform.h"
#include "wine_desktop.h"

namespace e2e {
namespace {

constexpr int kTwipsPerPixel = 15;  // the private X server runs at 96 dpi

// The value of key in the file's text, whatever the section; profile files are CRLF text.
std::optional<std::string> IniValue(const std::optional<std::string>& text,
                                    const std::string& key) {
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

tavrik::PixelImage CorePictureWithTheme(int theme) {
  tavrik::testing::FakePlatform platform;
  platform.now = {2004, 5, 6, 10, 10, 15};
  platform.ini_exists = true;
  platform.ini_text = "[WATCH]\nCOLOR=" + std::to_string(theme) + "\n";
  tavrik::frmMenu menu;
  tavrik::Form1 form(platform, menu);
  platform.CreateClockWindow(form);
  form.Load();
  form.OnTimer();
  return platform.picture;
}

bool IsAboutBoxTitle(const std::string& title) { return title == "バージョン情報"; }

class WineInteractionTest : public ::testing::Test {
 protected:
  // Right-clicks the watch's centre pin and waits for the menu, an untitled window whose
  // corner is at the pointer.
  void OpenMenu(Window watch) {
    const Rect at = *x_.Geometry(watch);
    const int x = at.x + 12, y = at.y + 16;
    x_.MovePointer(x, y);
    x_.Click(Button3);
    ASSERT_TRUE(WaitUntil([&] {
      for (Window w : x_.AllWindows()) {
        const auto g = x_.Geometry(w);
        if (x_.Viewable(w) && x_.Title(w).empty() && g && g->x == x && g->y == y) return true;
      }
      return false;
    })) << "the popup menu did not open at the pointer";
  }

  bool ScreenShows(const Rect& at, const tavrik::PixelImage& picture) {
    const std::vector<std::uint32_t> screen = x_.ScreenPixels(at);
    // The pin and a pixel of each strap and of the case edge: theme colours differ there.
    for (auto [x, y] : {std::pair{12, 16}, std::pair{10, 3}, std::pair{10, 29}, std::pair{1, 16},
                        std::pair{12, 10}}) {
      if (screen[static_cast<std::size_t>(y) * at.width + x] != picture.At(x, y)) return false;
    }
    return true;
  }

  WineDesktop desktop_;
  XSession& x_ = desktop_.session();
};

TEST_F(WineInteractionTest, LeftDragMovesTheWatchAndSavesWhereItWasDropped) {
  const Window watch = desktop_.StartTavrik();
  const Rect start = *x_.Geometry(watch);
  x_.MovePointer(start.x + 12, start.y + 16);
  x_.PressButton(Button1);
  // The move loop starts asynchronously; motion is repeated until the watch follows it.
  const int dx = -200, dy = -100;
  const bool followed = WaitUntil([&] {
    x_.MovePointer(start.x + 12 + dx, start.y + 16 + dy);
    const auto now = x_.Geometry(watch);
    return now && now->x == start.x + dx && now->y == start.y + dy;
  });
  x_.ReleaseButton(Button1);
  ASSERT_TRUE(followed) << "the watch did not follow the pointer";
  const std::string x = std::to_string((start.x + dx) * kTwipsPerPixel);
  const std::string y = std::to_string((start.y + dy) * kTwipsPerPixel);
  EXPECT_TRUE(WaitUntil([&] {
    const auto text = ReadFile(desktop_.IniPath());
    return IniValue(text, "X") == x && IniValue(text, "Y") == y;
  })) << "Tavrik.ini: "
      << ReadFile(desktop_.IniPath()).value_or("(none)");
}

TEST_F(WineInteractionTest, ChoosingPinkFromTheMenuSavesAndShowsTheme2) {
  const tavrik::PixelImage pink = CorePictureWithTheme(2);
  ASSERT_NE(pink, CorePictureWithTheme(0));
  const Window watch = desktop_.StartTavrik();
  OpenMenu(watch);
  // 色変更, into its submenu (黒 is selected first), down to 桃, choose.
  for (const char* key : {"Down", "Right", "Down", "Down", "Return"}) x_.PressKey(key);
  EXPECT_TRUE(WaitUntil([&] { return IniValue(ReadFile(desktop_.IniPath()), "COLOR") == "2"; }))
      << "Tavrik.ini: " << ReadFile(desktop_.IniPath()).value_or("(none)");
  x_.MovePointer(2, 2);
  const Rect at = *x_.Geometry(watch);
  EXPECT_TRUE(WaitUntil([&] { return ScreenShows(at, pink); }));
}

TEST_F(WineInteractionTest, AboutBoxOpensCentredOffTheTaskbarAndEnterClosesIt) {
  const Window watch = desktop_.StartTavrik();
  OpenMenu(watch);
  // 色変更, アクティブウィンドウに張り付く, バージョン情報: separators are skipped.
  for (const char* key : {"Down", "Down", "Down", "Return"}) x_.PressKey(key);
  std::optional<Window> box;
  ASSERT_TRUE(WaitUntil([&] {
    return (box = x_.FindViewableWindow(&IsAboutBoxTitle)).has_value();
  })) << "no About box";
  const Rect client = *x_.Geometry(*box);
  EXPECT_EQ(client.width, 3945 / kTwipsPerPixel);
  EXPECT_EQ(client.height, 1125 / kTwipsPerPixel);
  // Centred as a whole, frame included: Wine's own dialog frame lies inside the X window's
  // outer geometry, so the client's centre is within a few pixels of the screen's.
  const Rect screen = *x_.Geometry(x_.root());
  EXPECT_NEAR(client.x + client.width / 2, screen.width / 2, 4);
  EXPECT_NEAR(client.y + client.height / 2, screen.height / 2, 16);
  EXPECT_TRUE(WaitUntil([&] {
    const auto states = x_.AtomNames(*box, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end();
  }));
  x_.PressKey("Return");
  EXPECT_TRUE(WaitUntil([&] { return !x_.FindViewableWindow(&IsAboutBoxTitle).has_value(); }))
      << "Enter did not close the About box";
}

}  // namespace
}  // namespace e2e
