/*
 * Looks up a theme by its number and dresses the window in it, hand colours first and face picture
 * last.
 */
#include "skin/themes.h"

#include <cstddef>

#include "assets/face_pictures.h"

namespace tavrik {

Theme ThemeFor(double theme_index) {
  for (std::size_t i = 0; i < kThemes.size(); ++i) {
    if (theme_index == static_cast<double>(i)) return kThemes[i];
  }
  return Theme{};
}

void SetRgnPicture(int index, SkinnedWindow& window) { window.SetPicture(&FacePicture(index)); }

void ApplyTheme(SkinnedWindow& form, double theme_index) {
  const Theme theme = ThemeFor(theme_index);
  // Hands holds references, so these assignments change the very lines the window handed out.
  const SkinnedWindow::Hands hands = form.HandLines();
  hands.Line1.BorderColor = theme.second_hand;
  hands.Line2.BorderColor = theme.hour_hand;
  hands.Line3.BorderColor = theme.minute_hand;
  SetRgnPicture(theme.face_picture, form);
}

}  // namespace tavrik
