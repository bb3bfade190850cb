// The watch's popup menu as a GTK menu, which gtk-layer-shell opens as a popup of the layer
// surface, at the pointer.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tavrik::wayland {

// Shows the entries at the pointer of the event being handled; returns the chosen entry's id,
// or 0 when dismissed.
int PopupMenuAtPointer(const std::vector<MenuEntry>& entries);

}  // namespace tavrik::wayland
