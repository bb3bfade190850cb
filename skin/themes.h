// The four colour themes: a face picture and the colours of the three hands.
#pragma once

#include <array>
#include <cstdint>

#include "skin/skinned_window.h"

namespace tavrik {

// A colour value as line colours hold it: red + 256 * green + 65536 * blue.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red + 256 * green + 65536 * blue;
}

struct Theme {
  int face_picture = 0;
  std::uint32_t second_hand = 0;  // Line1
  std::uint32_t hour_hand = 0;    // Line2
  std::uint32_t minute_hand = 0;  // Line3
  friend bool operator==(const Theme&, const Theme&) = default;
};

inline constexpr std::array<Theme, 4> kThemes = {{
    {0, Rgb(255, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255)},  // 黒: black face
    {1, Rgb(0, 0, 255), Rgb(255, 128, 255), Rgb(255, 128, 255)},  // 青: pale cyan face
    {2, Rgb(255, 0, 0), Rgb(0, 128, 255), Rgb(0, 128, 255)},      // 桃: pale pink face
    {3, Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0)},              // 白: white face
}};
static_assert(kThemes.size() == 4);

// The theme whose index equals theme_index exactly; for any other number (1.5, 7, -1, NaN) a
// theme of black hands on face picture 0.
Theme ThemeFor(double theme_index);

// Puts face picture index (0..3) on the window as its background.
void SetRgnPicture(int index, SkinnedWindow& window);

// Colours Line1, Line2 and Line3, in that order, and then sets the face picture.
void ApplyTheme(SkinnedWindow& form, double theme_index);

}  // namespace tavrik
