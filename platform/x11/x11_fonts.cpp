#include "platform/x11/x11_fonts.h"

#include <FL/Fl.H>

namespace tavrik::x11 {
namespace {

constexpr char kSansJapanese[] = "Noto Sans CJK JP";
constexpr char kSerifJapanese[] = "Noto Serif CJK JP";

// Fontconfig already maps Windows Latin faces such as "Times New Roman" to metric-compatible
// ones; the Japanese Windows faces it does not know, so those go to the Noto families.
std::string FamilyFor(const std::string& face) {
  if (face.empty()) return kSansJapanese;
  if (face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos) {
    return kSerifJapanese;
  }
  if (face.find("ゴシック") != std::string::npos || face.find("Gothic") != std::string::npos) {
    return kSansJapanese;
  }
  return face;
}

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
