#include "platform/x11/x11_fonts.h"

#include <FL/Fl.H>

#include "platform/posix/font_family.h"

namespace tavrik::x11 {
namespace {

// FLTK's Xft build does not fall back per glyph: its default face must have Japanese glyphs.
std::string FamilyFor(const std::string& face) { return FontFamilyFor(face, kSansJapanese); }

}  // namespace

void FontTable::UseJapaneseDefault() {
  // FLTK reads the first character as the style: ' ' plain, 'B' bold.
  Fl::set_font(FL_HELVETICA, names_.emplace_back(std::string(" ") + kSansJapanese).c_str());
  Fl::set_font(FL_HELVETICA_BOLD, names_.emplace_back(std::string("B") + kSansJapanese).c_str());
}

Fl_Font FontTable::FontFor(const std::string& face, bool bold) {
  if (face.empty()) return bold ? FL_HELVETICA_BOLD : FL_HELVETICA;
  const auto key = std::make_pair(face, bold);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const Fl_Font font = static_cast<Fl_Font>(FL_FREE_FONT + fonts_.size());
  Fl::set_font(font, names_.emplace_back((bold ? "B" : " ") + FamilyFor(face)).c_str());
  fonts_.emplace(key, font);
  return font;
}

}  // namespace tavrik::x11
