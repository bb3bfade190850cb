// frm_Version, the About box: its layout, which each back-end turns into a modal dialog.
#pragma once

#include "platform/platform.h"

namespace tavrik {

// A fresh description for every showing: the box keeps nothing between showings. The icon is
// shown with each of its pixels as an icon_zoom x icon_zoom block.
AboutBoxLayout frm_Version(int icon_zoom = 1);

}  // namespace tavrik
