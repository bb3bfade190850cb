#include "clock/form1.h"
#include "menu/menu_commands.h"

namespace tavrik {

// A request to close from outside is the user leaving as surely as the menu's exit: the
// program ends, and nothing is written, for every setting was saved when it changed.
void Form1::OnCloseRequest() { mend_Click(*this); }

}  // namespace tavrik
