// What the menu's commands need of the watch they act on: its menu items, the system, and
// the skin it is dressed in. The watch window provides it; the commands know nothing else
// of that window, so menu/ stays below clock/.
#pragma once

#include "menu/frm_menu.h"
#include "skin/skinned_window.h"

namespace tavrik {

class MenuHost : public SkinnedWindow {
 public:
  virtual frmMenu& menu() = 0;

 protected:
  ~MenuHost() = default;
};

}  // namespace tavrik
