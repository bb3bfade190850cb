// The program's 32 x 32 wristwatch icon: for the About box, the window and the executable.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tavrik {

inline constexpr int kIconSize = 32;

// Colours as 0x00RRGGBB; transparent pixels are black with their mask entry set.
IconImage ProgramIcon();

// The icon as a standard .ico file: one 32 x 32 image, 4 bits per pixel with a 16-colour
// palette, and a 1-bit AND mask.
std::vector<std::uint8_t> ProgramIconIcoFile();

}  // namespace tavrik
