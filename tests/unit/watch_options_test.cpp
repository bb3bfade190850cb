// The options in [OPTIONS]: what each file value means, what the start applies, what each
// command writes and applies, and the lock.
#include "settings/watch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/form1.h"
#include "clock/run_tavrik.h"
#include "fake_platform.h"
#include "menu/option_commands.h"
#include "settings/settings_file.h"

namespace tavrik {
namespace {

using testing::FakePlatform;
using Writes = std::vector<std::string>;

constexpr WindowLayer kAbove = WindowLayer::kAboveAll;
constexpr WindowLayer kBelowFullscreen = WindowLayer::kBelowFullscreen;
constexpr WindowLayer kDesktop = WindowLayer::kOnDesktop;

// One settings file and the options it must read as. The expected fields run layer, click-through,
// lock, opacity; an empty {} is the default watch: above all, clickable, unlocked, 100 percent.
struct FileCase {
  const char* name;
  std::string ini;  // the whole file
  WatchOptions expected;
};

// Settings with no [OPTIONS] section. The Options fixture also starts from them, to show that the
// option commands leave these four values alone.
const std::string kOldKeys = "[WATCH]\r\nCOLOR=2\r\nFIX=FALSE\r\n[LOCATION]\r\nX=735\r\nY=600\r\n";

std::vector<FileCase> FileCases() {
  // Longer than the 511-character buffer ReadIni hands to the profile call, so this value cannot
  // arrive whole.
  const std::string long_text(600, 'T');
  // In the ControlBytes row the string is split after \xff because a hex escape takes in every hex
  // digit that follows: the 0 of "0\r\n" would otherwise become part of the escape.
  return {
      {"NoFile", "", {}},
      {"NoSection", kOldKeys, {}},
      {"EmptyValues", "[OPTIONS]\r\nLAYER=\r\nCLICKTHROUGH=\r\nLOCK=\r\nOPACITY=\r\n", {}},
      {"Above", "[OPTIONS]\r\nLAYER=ABOVE\r\n", {kAbove, false, false, 100}},
      {"BelowFullscreen", "[OPTIONS]\r\nLAYER=BELOWFULLSCREEN\r\n", {kBelowFullscreen, false, false, 100}},
      {"Desktop", "[OPTIONS]\r\nLAYER=DESKTOP\r\n", {kDesktop, false, false, 100}},
      {"ClickThrough", "[OPTIONS]\r\nCLICKTHROUGH=TRUE\r\n", {kAbove, true, false, 100}},
      {"ClickThroughFalse", "[OPTIONS]\r\nCLICKTHROUGH=FALSE\r\n", {}},
      {"Lock", "[OPTIONS]\r\nLOCK=TRUE\r\n", {kAbove, false, true, 100}},
      {"LockFalse", "[OPTIONS]\r\nLOCK=FALSE\r\n", {}},
      {"Opacity100", "[OPTIONS]\r\nOPACITY=100\r\n", {}},
      {"Opacity80", "[OPTIONS]\r\nOPACITY=80\r\n", {kAbove, false, false, 80}},
      {"Opacity60", "[OPTIONS]\r\nOPACITY=60\r\n", {kAbove, false, false, 60}},
      {"Opacity40", "[OPTIONS]\r\nOPACITY=40\r\n", {kAbove, false, false, 40}},
      {"AllSet",
       kOldKeys + "[OPTIONS]\r\nLAYER=DESKTOP\r\nCLICKTHROUGH=TRUE\r\nLOCK=TRUE\r\nOPACITY=60\r\n",
       {kDesktop, true, true, 60}},
      // Spaces around a value go, as for every key; key and section names ignore case.
      {"SpacesAndKeyCase", "[options]\r\nlayer=  DESKTOP  \r\nLock= TRUE\r\n", {kDesktop, false, true, 100}},
      // Hostile or near-miss values: each means the watch as it always was.
      {"LowerCaseValues", "[OPTIONS]\r\nLAYER=desktop\r\nCLICKTHROUGH=true\r\nLOCK=True\r\n", {}},
      {"WordsAndSpaces", "[OPTIONS]\r\nLAYER=BELOW FULLSCREEN\r\nCLICKTHROUGH=YES\r\nLOCK=1\r\n", {}},
      {"OtherOpacities", "[OPTIONS]\r\nOPACITY=50\r\n", {}},
      {"OpacityZero", "[OPTIONS]\r\nOPACITY=0\r\n", {}},
      {"OpacityLeadingZero", "[OPTIONS]\r\nOPACITY=080\r\n", {}},
      {"OpacityPercentSign", "[OPTIONS]\r\nOPACITY=80%\r\n", {}},
      {"OpacitySign", "[OPTIONS]\r\nOPACITY=-40\r\n", {}},
      {"OpacityFraction", "[OPTIONS]\r\nOPACITY=60.0\r\n", {}},
      {"OpacityHuge", "[OPTIONS]\r\nOPACITY=99999999999999999999\r\n", {}},
      {"LongValues", "[OPTIONS]\r\nLAYER=" + long_text + "\r\nLOCK=" + long_text + "\r\n", {}},
      {"ControlBytes", std::string("[OPTIONS]\r\nLAYER=DESK\x01TOP\r\nLOCK=TR\x7fUE\r\nOPACITY=4\xff") + "0\r\n", {}},
      {"KeysInAnotherSection", "[WATCH]\r\nLAYER=DESKTOP\r\nLOCK=TRUE\r\nOPACITY=40\r\n", {}},
  };
}

class OptionsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(OptionsFile, ReadsAsTheWatchItMeans) {
  FakePlatform platform;
  platform.ini_text = GetParam().ini;
  // Only the row with empty text runs without a file.
  platform.ini_exists = !GetParam().ini.empty();
  EXPECT_EQ(ReadWatchOptions(platform), GetParam().expected);
  // Reading must not write defaults back, even when keys are missing or their values are not
  // recognised.
  EXPECT_TRUE(platform.writes.empty());
}

// The row's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, OptionsFile, ::testing::ValuesIn(FileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionTexts, EachValueReadsBackAsItself) {
  // The round trips would still pass if both directions shared a wrong spelling, so the checks
  // after them pin some of the texts that go into the file.
  for (WindowLayer layer : kLayers) EXPECT_EQ(LayerFromText(LayerText(layer)), layer);
  for (int percent : kOpacities) EXPECT_EQ(OpacityFromText(OpacityText(percent)), percent);
  EXPECT_EQ(LayerText(kBelowFullscreen), "BELOWFULLSCREEN");
  EXPECT_EQ(FlagText(true), "TRUE");
  EXPECT_EQ(FlagText(false), "FALSE");
}

// The whole start, as the program runs it.
struct Start {
  FakePlatform platform;
  int result = -1;
  // The fake is filled before RunTavrik because the start reads the settings and may ask for a
  // running watch. By the time the constructor returns the start is over, and the tests only look
  // at what the fake recorded.
  explicit Start(const std::string& ini, bool running_watch = false) {
    platform.ini_text = ini;
    platform.ini_exists = !ini.empty();
    platform.watch_answers_clicks_back = running_watch;
    result = RunTavrik(platform);
  }
};

TEST(OptionsAtStart, NoOptionSetAsksNothingNew) {
  // Three ways to have no option set: no file, a file without the section, and every default
  // spelled out. A default must cause no platform call at all, not a call that passes the default
  // value.
  for (const std::string& ini : {std::string(), kOldKeys,
                                 std::string("[OPTIONS]\r\nLAYER=ABOVE\r\nCLICKTHROUGH=FALSE\r\n"
                                             "LOCK=FALSE\r\nOPACITY=100\r\n")}) {
    Start s(ini);
    EXPECT_TRUE(s.platform.created);
    EXPECT_TRUE(s.platform.shown_topmost);
    EXPECT_TRUE(s.platform.layers.empty());
    EXPECT_TRUE(s.platform.click_through.empty());
    EXPECT_TRUE(s.platform.opacities.empty());
    EXPECT_TRUE(s.platform.listen_keys.empty());
    // A running watch is looked for only when click-through is set in the file; an ordinary start
    // does not ask.
    EXPECT_TRUE(s.platform.asked_keys.empty());
    EXPECT_TRUE(s.platform.writes.empty());
  }
}

TEST(OptionsAtStart, EachSetOptionIsAppliedBeforeTheWindowShows) {
  Start s("[OPTIONS]\r\nLAYER=BELOWFULLSCREEN\r\nCLICKTHROUGH=TRUE\r\nOPACITY=40\r\n");
  EXPECT_TRUE(s.platform.created);
  // Whole vectors are compared, so a second call for the same option would fail as well as a
  // missing one.
  EXPECT_EQ(s.platform.layers, std::vector<WindowLayer>{kBelowFullscreen});
  EXPECT_EQ(s.platform.click_through, std::vector<bool>{true});
  EXPECT_EQ(s.platform.opacities, std::vector<int>{40});
  // The start first asks whether a watch already answers under this key, then listens under the
  // same one. The key is the path of the settings file, so a later start with the same file finds
  // this watch.
  EXPECT_EQ(s.platform.asked_keys, Writes{"C:\\Tools\\Tavrik.ini"});
  EXPECT_EQ(s.platform.listen_keys, Writes{"C:\\Tools\\Tavrik.ini"});
  EXPECT_TRUE(s.platform.writes.empty());
}

TEST(OptionsAtStart, ASecondStartHandsThePointerBackAndEnds) {
  Start s("[OPTIONS]\r\nCLICKTHROUGH=TRUE\r\n", /*running_watch=*/true);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.platform.asked_keys, Writes{"C:\\Tools\\Tavrik.ini"});
  // The start ends before it creates a window or applies click-through; its one effect is the
  // request made under the key.
  EXPECT_FALSE(s.platform.created);
  EXPECT_TRUE(s.platform.click_through.empty());
  EXPECT_TRUE(s.platform.writes.empty());  // the running watch writes, not this start
}

// A form with its menu on the fake platform, without the start code: SetUp places the form and
// sets the marks itself, and the tests then drive it through mouse and menu calls.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.ini_text = kOldKeys;
    platform.ini_exists = true;
    platform.SetClockWindowSize({25, 33});
    // The form counts 15 units to a pixel: 4815 / 15 = 321 and 900 / 15 = 60.
    form.Move(4815, 900);  // 321, 60 pixels
    SetOptionMarks(menu, {});
  }
  // Opens the menu with Shift held and answers it with `id`. The answer is queued before the click
  // because OnMouseDown shows the menu and runs the chosen command before it returns. Shift is
  // released afterwards so that later clicks are plain ones.
  void ChooseWithShift(int id) {
    platform.shift_held = true;
    platform.popup_choices.push_back(id);
    form.OnMouseDown(2);
    platform.shift_held = false;
  }
  // Takes any group of menu items, since the layers have three and the opacities four.
  std::vector<bool> Marks(const auto& items) const {
    std::vector<bool> marks;
    for (const MenuItem& item : items) marks.push_back(item.Checked);
    return marks;
  }
  FakePlatform platform;
  frmMenu menu;
  // Declared last because it is built from platform and menu, which must be constructed first.
  Form1 form{platform, menu};
};

TEST_F(Options, PlainRightClickShowsTheMenuAsItAlwaysWas) {
  form.OnMouseDown(2);
  ASSERT_EQ(platform.popups.size(), 1u);
  EXPECT_EQ(platform.popups[0], frmMenu{}.mpop());
  // The captions are spelled out too, because a changed text in frmMenu would alter both sides of
  // the comparison above.
  std::vector<std::string> captions;
  for (const MenuEntry& e : platform.popups[0]) captions.push_back(e.caption);
  EXPECT_EQ(captions, (Writes{"色変更", "-", "アクティブウィンドウに張り付く", "-",
                              "バージョン情報", "-", "終了"}));
}

TEST_F(Options, ShiftAddsTheOptionsAfterTheFollowItem) {
  // Nothing is chosen, so the menu can be examined without a command changing the marks.
  ChooseWithShift(frmMenu::kNone);
  ASSERT_EQ(platform.popups.size(), 1u);
  std::vector<MenuEntry> tree = platform.popups[0];
  ASSERT_EQ(tree.size(), 8u);
  EXPECT_EQ(tree[3].caption, "オプション");
  std::vector<std::string> captions;
  for (const MenuEntry& e : tree[3].children) captions.push_back(e.caption);
  EXPECT_EQ(captions, (Writes{"常に手前に表示", "全画面表示では隠れる", "デスクトップに置く", "-",
                              "クリックを透過する", "位置を固定する", "-", "不透明度 100%",
                              "不透明度 80%", "不透明度 60%", "不透明度 40%"}));
  // Separators count as unchecked entries. The two marks are therefore at index 0, the first
  // layer, and index 7, 100% opacity, after separators at 3 and 6.
  std::vector<bool> marks;
  for (const MenuEntry& e : tree[3].children) marks.push_back(e.checked);
  EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false, false, false, false, true, false,
                                      false, false}));
  // The tree is a copy, so the added entry can be taken out and the remaining seven compared with
  // the plain menu.
  tree.erase(tree.begin() + 3);
  EXPECT_EQ(tree, frmMenu{}.mpop());  // every other item in its place
}

TEST_F(Options, EachCommandMarksWritesAndAppliesAtOnce) {
  // Two layers and later two opacities are chosen in turn, so the checks can show that a new
  // choice clears the mark of the one before. The number added to the base id is the position in
  // the group: kOpacity0 + 3 is 40 percent and + 1 is 80.
  ChooseWithShift(frmMenu::kLayer0 + 2);
  ChooseWithShift(frmMenu::kLayer0 + 1);
  ChooseWithShift(frmMenu::kThrough);
  ChooseWithShift(frmMenu::kLock);
  ChooseWithShift(frmMenu::kOpacity0 + 3);
  ChooseWithShift(frmMenu::kOpacity0 + 1);
  EXPECT_EQ(Marks(menu.mLayer), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Marks(menu.mOpacity), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(menu.mThrough.Checked);
  EXPECT_TRUE(menu.mLock.Checked);
  // One write for each command, in the order chosen and with only the key that changed.
  EXPECT_EQ(platform.writes, (Writes{"OPTIONS/LAYER=DESKTOP", "OPTIONS/LAYER=BELOWFULLSCREEN",
                                     "OPTIONS/CLICKTHROUGH=TRUE", "OPTIONS/LOCK=TRUE",
                                     "OPTIONS/OPACITY=40", "OPTIONS/OPACITY=80"}));
  EXPECT_EQ(platform.layers, (std::vector<WindowLayer>{kDesktop, kBelowFullscreen}));
  EXPECT_EQ(platform.click_through, std::vector<bool>{true});
  EXPECT_EQ(platform.listen_keys, Writes{"C:\\Tools\\Tavrik.ini"});
  EXPECT_EQ(platform.opacities, (std::vector<int>{40, 80}));
  // The four keys of old stay as they were.
  EXPECT_EQ(ReadIni(platform, "WATCH", "COLOR"), "2");
  EXPECT_EQ(ReadIni(platform, "WATCH", "FIX"), "FALSE");
  EXPECT_EQ(ReadIni(platform, "LOCATION", "X"), "735");
  EXPECT_EQ(ReadIni(platform, "LOCATION", "Y"), "600");
  // And the next start comes up with what was chosen.
  EXPECT_EQ(ReadWatchOptions(platform), (WatchOptions{kBelowFullscreen, true, true, 80}));
}

TEST_F(Options, OpacityIsGreyedAndInertWhereTheDesktopCannotShowIt) {
  platform.can_set_opacity = false;
  // The fake returns this choice although the item is greyed, so the command itself must also
  // refuse it: no platform call, no write, and the mark stays on 100 percent.
  ChooseWithShift(frmMenu::kOpacity0 + 2);
  ASSERT_EQ(platform.popups.size(), 1u);
  for (const MenuEntry& e : platform.popups[0][3].children) {
    const bool opacity_item = e.caption.starts_with("不透明度");
    EXPECT_EQ(e.enabled, !opacity_item) << e.caption;
  }
  EXPECT_TRUE(platform.opacities.empty());
  EXPECT_TRUE(platform.writes.empty());
  EXPECT_EQ(Marks(menu.mOpacity), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Options, ClicksBackRequestTurnsClickThroughOffOnce) {
  ChooseWithShift(frmMenu::kThrough);
  // This is the running watch's side of a second start: it turns click-through off and saves that,
  // which the second start leaves to it.
  form.OnClicksBackRequest();
  form.OnClicksBackRequest();  // a second request finds nothing to turn off
  EXPECT_FALSE(menu.mThrough.Checked);
  // This record and the two after it hold exactly two entries, one for turning on and one for
  // turning off, so the second request added nothing.
  EXPECT_EQ(platform.click_through, (std::vector<bool>{true, false}));
  EXPECT_EQ(platform.listen_keys, (Writes{"C:\\Tools\\Tavrik.ini", ""}));
  EXPECT_EQ(platform.writes, (Writes{"OPTIONS/CLICKTHROUGH=TRUE", "OPTIONS/CLICKTHROUGH=FALSE"}));
}

TEST_F(Options, LockedWatchIgnoresDragsAndWritesNoPlace) {
  ChooseWithShift(frmMenu::kLock);
  // Choosing the lock has itself written LOCK=TRUE; clearing that lets the check below see only
  // what the clicks write.
  platform.writes.clear();
  platform.drop_at = {-4, 100};
  form.OnMouseDown(1);
  form.OnMouseDown(4);
  EXPECT_EQ(platform.drags, 0);
  EXPECT_TRUE(platform.writes.empty());
  EXPECT_EQ(form.Left(), 4815.0f);
  // Unlocked again, a drag moves and saves as it always did.
  ChooseWithShift(frmMenu::kLock);
  // The same button that was ignored above now starts a drag, so it was the lock that held it
  // back.
  form.OnMouseDown(1);
  EXPECT_EQ(platform.drags, 1);
  // The place is saved in form units: the drop at pixel -4, 100 becomes -4 * 15 = -60 and 100 * 15
  // = 1500. The first entry comes from unlocking.
  EXPECT_EQ(platform.writes, (Writes{"OPTIONS/LOCK=FALSE", "LOCATION/X=-60", "LOCATION/Y=1500"}));
}

TEST_F(Options, LockedWatchStillFollowsTheActiveWindow) {
  // The lock holds back the user's drags, not the moves the program makes while following a
  // window.
  ChooseWithShift(frmMenu::kLock);
  menu.mAct.Checked = true;
  platform.foreground = 7;
  platform.titles[7] = "Editor";
  platform.rects[7] = {100, 200, 700, 600};
  // Counted before Act so that the last entry checked below is a move Act made and not an earlier
  // one.
  const std::size_t moves_before = platform.moves.size();
  form.Act();
  ASSERT_GT(platform.moves.size(), moves_before);
  // Only leaving the starting place is required here; the exact spot beside the window is not
  // checked.
  EXPECT_NE(platform.moves.back(), (PixelPoint{321, 60}));
}

}  // namespace
}  // namespace tavrik
