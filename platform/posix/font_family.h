// The font family that stands in for a Windows face name on Linux desktops.
#pragma once

#include <string>

namespace tavrik {

inline constexpr char kSansJapanese[] = "Noto Sans CJK JP";
inline constexpr char kSerifJapanese[] = "Noto Serif CJK JP";

// Fontconfig already maps Windows' Latin faces such as "Times New Roman" to metric-compatible
// ones, so those pass through; the Japanese Windows faces it does not know go to the Noto
// families. The dialog's default face ("") is the toolkit's to say: one that falls back per
// glyph can take the desktop's own sans, one that does not needs a face with Japanese glyphs.
std::string FontFamilyFor(const std::string& windows_face, const std::string& default_family);

}  // namespace tavrik
