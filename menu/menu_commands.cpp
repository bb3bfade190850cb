#include "menu/menu_commands.h"

#include <string>

#include "clock/form1.h"
#include "menu/frm_version.h"
#include "settings/settings_file.h"
#include "skin/themes.h"
#include "skin/zoom.h"

namespace tavrik {

void mColor_Click(Form1& form, int index) {
  auto& items = form.menu().mColor;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    items[i].Checked = false;
    if (i == index) {
      items[i].Checked = true;
      WriteIni(form.platform(), "WATCH", "COLOR", std::to_string(index));
    }
  }
  ApplyTheme(form, index);
}

void mAct_Click(Form1& form) {
  MenuItem& item = form.menu().mAct;
  item.Checked = !item.Checked;
  WriteIni(form.platform(), "WATCH", "FIX", item.Checked ? "TRUE" : "FALSE");
}

void mver_Click(Form1& form) {
  // The box is laid out in twips of the display, so it grows with the density as the
  // platform's dialogs do; its icon grows by whole pixels, which keeps it sharp.
  const double dpi = kTwipsPerInch / form.platform().TwipsPerPixelY();
  form.platform().ShowAboutModal(frm_Version(ZoomForDensity(dpi)));
}

void mend_Click(Form1& form) {
  // Every setting was saved when it changed: nothing is written on the way out.
  form.platform().StopTimer();
  form.platform().EndProgram();
}

void RunMenuCommand(Form1& form, int id) {
  const int colour = id - frmMenu::kColor0;
  if (colour >= 0 && colour < static_cast<int>(form.menu().mColor.size())) {
    mColor_Click(form, colour);
  } else if (id == frmMenu::kAct) {
    mAct_Click(form);
  } else if (id == frmMenu::kVer) {
    mver_Click(form);
  } else if (id == frmMenu::kEnd) {
    mend_Click(form);
  }
}

}  // namespace tavrik
