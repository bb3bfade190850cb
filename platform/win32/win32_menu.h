// The popup menu: the core's MenuEntry tree shown with TrackPopupMenu at the mouse pointer.
#pragma once

#include "platform/win32/win32_api.h"

#include <vector>

#include "platform/platform.h"

namespace tavrik::win32 {

// Returns the chosen entry's id, or 0 when the menu was dismissed.
int ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries);

}  // namespace tavrik::win32
