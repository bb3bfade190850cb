#include "skin/themes.h"

#include <cstddef>

#include "assets/face_pictures.h"
#include "clock/form1.h"

namespace tavrik {

Theme ThemeFor(double theme_index) {
  for (std::size_t i = 0; i < kThemes.size(); ++i) {
    if (theme_index == static_cast<double>(i)) return kThemes[i];
  }
  return Theme{};
}

void SetRgnPicture(int index, Form1& window) { window.SetPicture(&FacePicture(index)); }

void ApplyTheme(Form1& form, double theme_index) {
  const Theme theme = ThemeFor(theme_index);
  form.Line1.BorderColor = theme.second_hand;
  form.Line2.BorderColor = theme.hour_hand;
  form.Line3.BorderColor = theme.minute_hand;
  SetRgnPicture(theme.face_picture, form);
}

}  // namespace tavrik
