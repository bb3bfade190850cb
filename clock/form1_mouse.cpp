// The mouse on the watch: the right button opens the menu, the others drag and save.
#include "clock/form1.h"
#include "clock/number_text.h"
#include "menu/menu_commands.h"
#include "menu/option_commands.h"
#include "settings/settings_file.h"

namespace tavrik {

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
}  // namespace

void Form1::OnMouseDown(int button) {
  if (button == kRightButton) {
    // Shift adds the options; a plain right-click shows the menu as it always was.
    if (platform_.ShiftHeld()) {
      EnableOptionItems(menu_, platform_);
      RunMenuCommand(*this, platform_.PopupMenu(menu_.mpopWithOptions()));
    } else {
      RunMenuCommand(*this, platform_.PopupMenu(menu_.mpop()));
    }
    return;
  }
  if (menu_.mAct.Checked) return;  // follow mode owns the position
  // A locked watch stays put, and so does its saved place; follow mode still moves it.
  if (menu_.mLock.Checked) return;
  DragForm(button);
  // Read after the drag has returned, so this is where the watch was dropped.
  WriteIni(platform_, "LOCATION", "X", PositionText(Left()));
  WriteIni(platform_, "LOCATION", "Y", PositionText(Top()));
}

void Form1::OnClicksBackRequest() { GiveClicksBack(menu_, platform_); }

void Form1::OnMouseMove() { platform_.ActivateWindowTitled(kCaption); }

void Form1::DragForm(int button) {
  if (button == kLeftButton) platform_.DragClockWindow();
}

}  // namespace tavrik
