// The commands of the popup menu.
#pragma once

namespace tavrik {

class MenuHost;

void mColor_Click(MenuHost& watch, int index);
void mAct_Click(MenuHost& watch);
void mver_Click(MenuHost& watch);
void mend_Click(MenuHost& watch);  // does not come back: the program ends

// Runs the command whose id the popup returned; 0 (dismissed) runs nothing.
void RunMenuCommand(MenuHost& watch, int id);

}  // namespace tavrik
