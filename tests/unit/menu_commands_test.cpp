/*
 * Drives the form's popup menu against a fake platform and checks what each choice leaves behind:
 * check marks, settings writes, tooltip, timer and window moves. A fixture test queues the menu
 * answer, sends the mouse button to the form, and then looks at the menu object and at what the
 * fake recorded. The form and the test share one menu and one platform, so a change made by the
 * form is visible at once. The menu tree and the about box layout are plain data and are checked
 * without a form.
 */
#include "menu/menu_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clock/form1.h"
#include "fake_platform.h"
#include "menu/frm_version.h"

namespace tavrik {
namespace {

using testing::FakePlatform;
using Writes = std::vector<std::string>;

class Menu : public ::testing::Test {
 protected:
  // Position in the result is the colour number, the same offset that is added to kColor0 to make
  // a menu id.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (const MenuItem& item : menu.mColor) marks.push_back(item.Checked);
    return marks;
  }
  // The answer has to be in the queue before the click, because the menu is opened and answered
  // inside OnMouseDown.
  void Choose(int id) {
    platform.popup_choices.push_back(id);
    form.OnMouseDown(2);
  }
  FakePlatform platform;
  frmMenu menu;
  // Must stay below platform and menu: members are built in order of declaration, and the form is
  // built from those two.
  Form1 form{platform, menu};
};

TEST(MenuTree, HoldsTheCaptionsInDisplayOrder) {
  const std::vector<MenuEntry> tree = frmMenu{}.mpop();
  std::vector<std::string> captions;
  for (const MenuEntry& e : tree) captions.push_back(e.caption);
  EXPECT_EQ(captions, (Writes{"色変更", "-", "アクティブウィンドウに張り付く", "-",
                              "バージョン情報", "-", "終了"}));
  // An ASSERT, so that the test stops here instead of indexing entries that do not exist.
  ASSERT_EQ(tree[0].children.size(), 4u);
  std::vector<std::string> colours;
  for (const MenuEntry& e : tree[0].children) colours.push_back(e.caption);
  EXPECT_EQ(colours, (Writes{"黒", "青", "桃", "白"}));
  for (const MenuEntry& e : tree) EXPECT_FALSE(e.checked);
}

TEST_F(Menu, ColourWritesThenDressesTheWatch) {
  Choose(frmMenu::kColor0 + 2);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(platform.writes, (Writes{"WATCH/COLOR=2"}));
  EXPECT_EQ(form.Line2.BorderColor, 0xFF8000u);
  EXPECT_NE(form.Picture(), nullptr);
}

TEST_F(Menu, CurrentColourAgainWritesAgain) {
  Choose(frmMenu::kColor0 + 3);
  Choose(frmMenu::kColor0 + 3);
  EXPECT_EQ(platform.writes, (Writes{"WATCH/COLOR=3", "WATCH/COLOR=3"}));
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true}));
}

// Theme 7 has no menu entry, so loading it marks nothing. Choosing 3 afterwards must set one mark
// and replace the 7 in the file text rather than add a second COLOR line.
TEST_F(Menu, ColourAfterAnUnknownThemeLeavesExactlyOneMark) {
  platform.ini_text = "[WATCH]\r\nCOLOR=7\r\n";
  platform.ini_exists = true;
  form.Load();
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
  Choose(frmMenu::kColor0 + 3);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(platform.ini_text, "[WATCH]\r\nCOLOR=3\r\n");
}

TEST_F(Menu, FollowToggleWritesTrueThenFalseWithoutMoving) {
  Choose(frmMenu::kAct);
  EXPECT_TRUE(menu.mAct.Checked);
  Choose(frmMenu::kAct);
  EXPECT_FALSE(menu.mAct.Checked);
  EXPECT_EQ(platform.writes, (Writes{"WATCH/FIX=TRUE", "WATCH/FIX=FALSE"}));
  EXPECT_TRUE(platform.moves.empty());
}

TEST_F(Menu, DismissedMenuDoesNothing) {
  Choose(frmMenu::kNone);
  EXPECT_TRUE(platform.writes.empty());
  EXPECT_TRUE(platform.abouts.empty());
}

TEST_F(Menu, AboutShowsTheBoxWhileTheClockKeepsTicking) {
  // Runs a timer tick while the box is showing; it has to be set before Choose, which does not
  // return until the box is done. The tooltip checked below is the trace of that tick.
  platform.on_about = [&] { form.OnTimer(); };
  Choose(frmMenu::kVer);
  ASSERT_EQ(platform.abouts.size(), 1u);
  EXPECT_EQ(platform.abouts[0].caption, "バージョン情報");
  EXPECT_EQ(platform.tooltip, "2004/05/06 10:10:15");
  EXPECT_TRUE(platform.writes.empty());
}

TEST_F(Menu, ExitAndACloseRequestEachEndAtOnceAndWriteNothing) {
  const std::function<void()> ways_out[] = {[&] { Choose(frmMenu::kEnd); },
                                            [&] { form.OnCloseRequest(); }};
  // Both ways out run on the same form, so the state is set up again each round. Without that, the
  // timer stopped by the first round would make the second round's check pass whatever the code
  // did.
  for (const auto& leave : ways_out) {
    menu.mAct.Checked = true;
    platform.timer_enabled = true;
    platform.ini_text = "[WATCH]\r\nFIX=TRUE\r\n";
    platform.ini_exists = true;
    EXPECT_THROW(leave(), testing::ProgramEnded);
    EXPECT_TRUE(platform.writes.empty());
    EXPECT_FALSE(platform.timer_enabled);
    EXPECT_EQ(platform.ini_text, "[WATCH]\r\nFIX=TRUE\r\n");
  }
}

TEST(AboutBox, LayoutMatchesTheDialog) {
  const AboutBoxLayout box = frm_Version();
  EXPECT_EQ(box.client_width, 3945);
  EXPECT_EQ(box.client_height, 1125);
  EXPECT_EQ(box.ok.caption, "OK");
  EXPECT_TRUE(box.ok.is_default);
  ASSERT_EQ(box.labels.size(), 3u);
  EXPECT_EQ(box.labels[0].text, "タヴリク");
  EXPECT_EQ(box.labels[0].font_face, "ＭＳ Ｐ明朝");
  EXPECT_EQ(box.labels[0].charset, 128);
  EXPECT_EQ(box.labels[1].text, "Version 1.0.0");
  EXPECT_EQ(box.labels[1].font_points, 9.75);
  ASSERT_EQ(box.lines.size(), 3u);
  EXPECT_EQ(box.lines[1].width_pixels, 2);
  EXPECT_FALSE(box.lines[1].colour.has_value());
  // Ends the test on a null icon, before the next line dereferences it.
  ASSERT_NE(box.icon, nullptr);
  EXPECT_EQ(box.icon->width, 32);
}

}  // namespace
}  // namespace tavrik
