// The About box and the message box as GTK dialogs of their own, modal to the program, laid out
// in layout pixels from the core's twips (15 to the pixel, as at 96 dots per inch).
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavrik::wayland {

void ShowAboutBox(const AboutBoxLayout& layout, const IconImage* window_icon);
void ShowMessageBox(const std::string& text, const std::string& caption);

}  // namespace tavrik::wayland
