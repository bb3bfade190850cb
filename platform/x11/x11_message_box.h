// A message box with the text and one OK button, and no icon (fl_message always has one).
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavrik::x11 {

// Shows it in the middle of the monitor; returns once OK (or Enter, or the close button) has
// closed the box.
void ShowMessageBox(const std::string& text, const std::string& caption, const PixelRect& monitor);

}  // namespace tavrik::x11
