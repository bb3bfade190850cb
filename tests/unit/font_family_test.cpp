// Which family the Linux back-ends ask fontconfig for, for each Windows face the About box
// names: the toolkit's own default for none, the Noto families for the Japanese faces.
#include "platform/posix/font_family.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrik {
namespace {

TEST(FontFamily, StandsInForEachWindowsFace) {
  struct Case {
    std::string face;
    std::string family;
  };
  const Case cases[] = {
      {"", "Toolkit Default"},
      {"ＭＳ Ｐ明朝", kSerifJapanese},
      {"MS Mincho", kSerifJapanese},
      {"ＭＳ Ｐゴシック", kSansJapanese},
      {"MS UI Gothic", kSansJapanese},
      {"Times New Roman", "Times New Roman"},  // fontconfig knows its metric twin
      {"Arial", "Arial"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontFamilyFor(c.face, "Toolkit Default"), c.family) << "face \"" << c.face << '"';
  }
}

}  // namespace
}  // namespace tavrik
