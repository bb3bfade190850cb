// The commands of the popup menu.
#pragma once

namespace tavrik {

class Form1;

void mColor_Click(Form1& form, int index);
void mAct_Click(Form1& form);
void mver_Click(Form1& form);
void mend_Click(Form1& form);  // does not come back: the program ends

// Runs the command whose id the popup returned; 0 (dismissed) runs nothing.
void RunMenuCommand(Form1& form, int id);

}  // namespace tavrik
