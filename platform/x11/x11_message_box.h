// A message box with the text and one OK button, and no icon (fl_message always has one).
#pragma once

#include <string>

namespace tavrik::x11 {

// Returns once OK (or Enter, or the close button) has closed the box.
void ShowMessageBox(const std::string& text, const std::string& caption);

}  // namespace tavrik::x11
