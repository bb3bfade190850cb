// The popup menu: the core's entry tree as an FLTK menu at the pointer.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tavrik::x11 {

// Returns the chosen entry's id, or 0 when the menu was dismissed. FLTK's menu loop keeps
// running timeouts, so the clock ticks on while it is open.
int PopupMenuAtPointer(const std::vector<MenuEntry>& entries);

}  // namespace tavrik::x11
