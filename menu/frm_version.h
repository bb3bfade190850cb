// frm_Version, the About box: its layout, which each back-end turns into a modal dialog.
#pragma once

#include "platform/platform.h"

namespace tavrik {

// A fresh description for every showing: the box keeps nothing between showings.
AboutBoxLayout frm_Version();

}  // namespace tavrik
