// A line-shape control: a one-pixel hand between two points given in twips.
#pragma once

#include <cstdint>

namespace tavrik {

struct LineShape {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // twips, relative to the window's top-left corner
  std::uint32_t BorderColor = 0;         // colour value: red + 256 * green + 65536 * blue
  friend bool operator==(const LineShape&, const LineShape&) = default;
};

}  // namespace tavrik
