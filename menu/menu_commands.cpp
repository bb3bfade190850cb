#include "menu/menu_commands.h"

#include <string>

#include "menu/frm_version.h"
#include "menu/menu_host.h"
#include "menu/option_commands.h"
#include "settings/settings_file.h"
#include "skin/themes.h"
#include "skin/zoom.h"

namespace tavrik {

void mColor_Click(MenuHost& watch, int index) {
  auto& items = watch.menu().mColor;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    items[i].Checked = false;
    if (i == index) {
      items[i].Checked = true;
      WriteIni(watch.platform(), "WATCH", "COLOR", std::to_string(index));
    }
  }
  ApplyTheme(watch, index);
}

void mAct_Click(MenuHost& watch) {
  MenuItem& item = watch.menu().mAct;
  item.Checked = !item.Checked;
  WriteIni(watch.platform(), "WATCH", "FIX", item.Checked ? "TRUE" : "FALSE");
}

void mver_Click(MenuHost& watch) {
  // The box is laid out in twips of the display, so it grows with the density as the
  // platform's dialogs do; its icon grows by whole pixels, which keeps it sharp.
  const double dpi = kTwipsPerInch / watch.platform().TwipsPerPixelY();
  watch.platform().ShowAboutModal(frm_Version(ZoomForDensity(dpi)));
}

void mend_Click(MenuHost& watch) {
  // Every setting was saved when it changed: nothing is written on the way out.
  watch.platform().StopTimer();
  watch.platform().EndProgram();
}

void RunMenuCommand(MenuHost& watch, int id) {
  const int colour = id - frmMenu::kColor0;
  if (colour >= 0 && colour < static_cast<int>(watch.menu().mColor.size())) {
    mColor_Click(watch, colour);
  } else if (id == frmMenu::kAct) {
    mAct_Click(watch);
  } else if (id == frmMenu::kVer) {
    mver_Click(watch);
  } else if (id == frmMenu::kEnd) {
    mend_Click(watch);
  } else {
    RunOptionCommand(watch.menu(), watch.platform(), id);
  }
}

}  // namespace tavrik
