// The About box: a fixed dialog window built from the core's AboutBoxLayout, shown modally.
#pragma once

#include "platform/win32/win32_api.h"

#include "platform/platform.h"

namespace tavrik::win32 {

constexpr int kProgramIconResource = 1;

// Shows the box centred on the monitor and returns once it is closed. While it is open, `blocked`
// takes no mouse input and `active_dialog` holds the box, so that other message pumps can give it
// its dialog keys.
void ShowAboutBox(HINSTANCE instance, HWND blocked, const AboutBoxLayout& layout,
                  const PixelRect& monitor, HWND& active_dialog);

}  // namespace tavrik::win32
