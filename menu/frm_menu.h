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
};

class frmMenu {
 public:
  // Ids that PopupMenu returns for the commands.
  enum CommandId : int { kNone = 0, kColor0 = 1, kAct = 10, kVer = 11, kEnd = 12 };

  MenuItem mC{"色変更"};
  std::array<MenuItem, 4> mColor{{{"黒"}, {"青"}, {"桃"}, {"白"}}};
  MenuItem sep009{"-"};
  MenuItem mAct{"アクティブウィンドウに張り付く"};
  MenuItem sep003{"-"};
  MenuItem mver{"バージョン情報"};
  MenuItem sep001{"-"};
  MenuItem mend{"終了"};

  // The children of mpop, in display order, with their current check marks.
  std::vector<MenuEntry> mpop() const;
};

}  // namespace tavrik
