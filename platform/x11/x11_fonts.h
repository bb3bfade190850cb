// Fonts through fontconfig: FLTK's Xft build does not fall back per glyph, so Japanese text
// needs a face that has both Japanese and Latin glyphs.
#pragma once

#include <FL/Enumerations.H>

#include <deque>
#include <map>
#include <string>
#include <utility>

namespace tavrik::x11 {

class FontTable {
 public:
  // Makes FLTK's default face (menus, buttons, labels) a Japanese-capable sans.
  void UseJapaneseDefault();
  // An FLTK font for a Windows face name; "" is the default face.
  Fl_Font FontFor(const std::string& face, bool bold);

 private:
  std::deque<std::string> names_;  // FLTK keeps the pointers it is given
  std::map<std::pair<std::string, bool>, Fl_Font> fonts_;
};

}  // namespace tavrik::x11
