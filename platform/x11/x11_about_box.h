// The About box: a fixed dialog laid out by the core in twips.
#pragma once

#include "platform/platform.h"
#include "platform/x11/x11_fonts.h"

namespace tavrik::x11 {

// Builds the dialog anew, shows it modally in the middle of the monitor without an owner,
// and destroys it once OK or the close button has closed it.
void ShowAboutBox(const AboutBoxLayout& layout, FontTable& fonts, const IconImage* window_icon,
                  const PixelRect& monitor);

}  // namespace tavrik::x11
