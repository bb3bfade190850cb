#include "menu/frm_menu.h"

namespace tavrik {

std::vector<MenuEntry> frmMenu::mpop() const {
  MenuEntry colours{kNone, mC.Caption, mC.Checked, {}};
  for (int i = 0; i < static_cast<int>(mColor.size()); ++i) {
    colours.children.push_back({kColor0 + i, mColor[i].Caption, mColor[i].Checked, {}});
  }
  return {colours,
          {kNone, sep009.Caption, false, {}},
          {kAct, mAct.Caption, mAct.Checked, {}},
          {kNone, sep003.Caption, false, {}},
          {kVer, mver.Caption, mver.Checked, {}},
          {kNone, sep001.Caption, false, {}},
          {kEnd, mend.Caption, mend.Checked, {}}};
}

}  // namespace tavrik
