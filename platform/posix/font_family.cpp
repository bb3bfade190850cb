/*
 * Picks a family by searching the face name for Japanese style words.
 */
#include "platform/posix/font_family.h"

namespace tavrik {

std::string FontFamilyFor(const std::string& windows_face, const std::string& default_family) {
  if (windows_face.empty()) return default_family;
  const auto names = [&windows_face](const char* a, const char* b) {
    return windows_face.find(a) != std::string::npos || windows_face.find(b) != std::string::npos;
  };
  // Tested first: a name with both a Mincho and a Gothic word becomes serif.
  if (names("明朝", "Mincho")) return kSerifJapanese;
  if (names("ゴシック", "Gothic")) return kSansJapanese;
  return windows_face;
}

}  // namespace tavrik
