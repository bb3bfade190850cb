// The mouse buttons by the numbers X11 gave them, which FLTK and GDK both keep (1 left,
// 2 middle, 3 right), as the core numbers them for the toolkit it was made for: 1 left,
// 2 right, 4 middle; 0 for any other.
#pragma once

namespace tavrik {

constexpr int CoreButton(unsigned x_button) {
  switch (x_button) {
    case 1:
      return 1;
    case 3:
      return 2;
    case 2:
      return 4;
    default:
      return 0;
  }
}

}  // namespace tavrik
