// frmMenu: the popup menu's items, whose check marks are the running program's only
// record of the colour theme and of follow mode.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavrik {

struct MenuItem {
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
};

class frmMenu {
 public:
  // Ids that PopupMenu returns for the commands.
  enum CommandId : int {
    kNone = 0,
    kColor0 = 1,
    kAct = 10,
    kVer = 11,
    kEnd = 12,
    kLayer0 = 20,  // kLayer0 + the layer's place in kLayers
    kThrough = 30,
    kLock = 31,
    kOpacity0 = 40,  // kOpacity0 + the opacity's place in kOpacities
  };

  MenuItem mC{"色変更"};
  std::array<MenuItem, 4> mColor{{{"黒"}, {"青"}, {"桃"}, {"白"}}};
  MenuItem sep009{"-"};
  MenuItem mAct{"アクティブウィンドウに張り付く"};
  MenuItem sep003{"-"};
  MenuItem mver{"バージョン情報"};
  MenuItem sep001{"-"};
  MenuItem mend{"終了"};

  // The options, shown only in the menu a right-click with Shift held opens. Their check
  // marks are the running watch's record of them, as the colours' are of the theme.
  MenuItem mOpt{"オプション"};
  std::array<MenuItem, 3> mLayer{{{"常に手前に表示"}, {"全画面表示では隠れる"}, {"デスクトップに置く"}}};
  MenuItem sep101{"-"};
  MenuItem mThrough{"クリックを透過する"};
  MenuItem mLock{"位置を固定する"};
  MenuItem sep102{"-"};
  std::array<MenuItem, 4> mOpacity{
      {{"不透明度 100%"}, {"不透明度 80%"}, {"不透明度 60%"}, {"不透明度 40%"}}};

  // The children of mpop, in display order, with their current check marks.
  std::vector<MenuEntry> mpop() const;
  // The same menu with the options' submenu after the follow item: every other item keeps
  // its place relative to the rest.
  std::vector<MenuEntry> mpopWithOptions() const;
};

}  // namespace tavrik
