// The INI engine's file layout, byte for byte: what it adds, where, and that nothing else moves.
// (What any implementation reads back is in the shared table of ini_cases.h.)
#include <gtest/gtest.h>

#include <string_view>

#include "settings/profile_text.h"

namespace tavrik {
namespace {

// Both texts are whole files, compared byte for byte, so a stray blank or a changed line end
// anywhere fails the case, not just a wrong value.
struct ReplaceCase {
  std::string_view name;
  std::string_view before;
  std::string_view section, key, value;
  std::string_view after;
};

// A line that is added ends in CR LF even in a file of bare LF, while a replaced line keeps the
// end it had, be it LF, a lone CR or none. Replacing true in "  fix =  true  " gives "  fix =
// TRUE": the blanks before the key and around '=' stay, those after the old value go. Where a
// section or key occurs twice, the first section is the one searched and extended, so B=3 is added
// to the first [W] although the second already has a B.
constexpr ReplaceCase kReplaceCases[] = {
    {"new file", "", "WATCH", "COLOR", "1", "[WATCH]\r\nCOLOR=1\r\n"},
    {"new section at the end", "[WATCH]\r\nCOLOR=1\r\n", "LOCATION", "X", "735",
     "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=735\r\n"},
    {"new section after a last line without line end", "[WATCH]\r\nCOLOR=1", "LOCATION", "X", "5",
     "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=5\r\n"},
    {"new section after trailing blank lines", "[A]\r\nK=1\r\n\r\n", "B", "K", "2",
     "[A]\r\nK=1\r\n\r\n[B]\r\nK=2\r\n"},
    {"new key after the section's last key, before blank lines and comments",
     "[WATCH]\r\nCOLOR=1\r\n\r\n; next\r\n[LOCATION]\r\nX=5\r\n", "WATCH", "FIX", "TRUE",
     "[WATCH]\r\nCOLOR=1\r\nFIX=TRUE\r\n\r\n; next\r\n[LOCATION]\r\nX=5\r\n"},
    {"new key in a section without keys goes under its header", "[WATCH]\n; none yet\n[X]\n",
     "WATCH", "FIX", "TRUE", "[WATCH]\nFIX=TRUE\r\n; none yet\n[X]\n"},
    {"new key after a last line without line end", "[WATCH]\nCOLOR=1", "WATCH", "FIX", "TRUE",
     "[WATCH]\nCOLOR=1\r\nFIX=TRUE\r\n"},
    {"replacement keeps the line's spelling, layout and line end",
     "; mine\r\n[watch]\n  fix =  true  \nColor=2\r", "WATCH", "FIX", "TRUE",
     "; mine\r\n[watch]\n  fix =  TRUE\nColor=2\r"},
    {"replacement drops the old quotes", "[W]\r\nK=\"old value\"\r\n", "W", "K", "new",
     "[W]\r\nK=new\r\n"},
    {"replacement of a last line keeps it without line end", "[W]\r\nK=1", "W", "K", "22",
     "[W]\r\nK=22"},
    {"replacement of an empty value", "[W]\r\nK=\r\nL=1\r\n", "W", "K", "x",
     "[W]\r\nK=x\r\nL=1\r\n"},
    {"only the first duplicate key changes", "[W]\r\nK=1\r\nK=2\r\n", "W", "K", "3",
     "[W]\r\nK=3\r\nK=2\r\n"},
    {"only the first duplicate section gets the key", "[W]\r\nA=1\r\n[W]\r\nB=2\r\n", "W", "B", "3",
     "[W]\r\nA=1\r\nB=3\r\n[W]\r\nB=2\r\n"},
    {"a key line without '=' is left alone", "[W]\r\nK\r\n", "W", "K", "1", "[W]\r\nK=1\r\nK\r\n"},
    {"a commented-out key is left alone", "[W]\r\n;K=1\r\n", "W", "K", "2",
     "[W]\r\nK=2\r\n;K=1\r\n"},
    {"keys above the first section are no section's", "K=1\r\n[W]\r\n", "W", "K", "2",
     "K=1\r\n[W]\r\nK=2\r\n"},
    {"a byte order mark stays in front", "\xEF\xBB\xBF[W]\r\nK=1\r\n", "W", "K", "2",
     "\xEF\xBB\xBF[W]\r\nK=2\r\n"},
    {"a file of only a byte order mark", "\xEF\xBB\xBF", "W", "K", "2",
     "\xEF\xBB\xBF[W]\r\nK=2\r\n"},
    {"tabs, text after ']' and odd lines kept", "[W]\t; x\r\n\tjunk\r\n=5\r\nK\t=\t1\r\n", "W", "K",
     "2", "[W]\t; x\r\n\tjunk\r\n=5\r\nK\t=\t2\r\n"},
};

// One test runs the whole table, so the case name is the only sign of which row failed.
TEST(ProfileReplace, ChangesOnlyTheOneLine) {
  for (const ReplaceCase& c : kReplaceCases) {
    EXPECT_EQ(ProfileReplace(c.before, c.section, c.key, c.value), c.after) << c.name;
  }
}

struct LookupCase {
  std::string_view name;
  std::string_view text;
  // An absent section or key is expected as empty text, not as an error.
  std::string_view value;  // of [WATCH] COLOR
};

// In the "[OTHER" row the unclosed bracket does not end [WATCH], so COLOR=2 is a second COLOR in
// the same section and the first one, 1, wins. In the LF CR row the lone CR ends an empty line of
// its own; taken as part of the next line, it would stand before COLOR and the key might not be
// found.
constexpr LookupCase kLookupCases[] = {
    {"the whole value, however long", "[WATCH]\nCOLOR=0123456789012345678901234567890123456789",
     "0123456789012345678901234567890123456789"},
    {"inline ';' is part of the value", "[WATCH]\nCOLOR=2 ; two", "2 ; two"},
    {"text after ']' does not rename the section", "[WATCH] ; colours\nCOLOR=2", "2"},
    {"'[' without ']' heads no section", "[WATCH]\nCOLOR=1\n[OTHER\nCOLOR=2", "1"},
    {"a key line may not start with '['", "[WATCH]\n[COLOR=2", ""},
    {"blanks inside quotes stay", "[WATCH]\nCOLOR=' 2 '", " 2 "},
    {"mismatched quotes stay", "[WATCH]\nCOLOR=\"2'", "\"2'"},
    {"names differing beyond ASCII case do not match", "[WATCH]\nCOLOUR=2\nCOLO=3", ""},
    {"byte order mark before the first section", "\xEF\xBB\xBF[WATCH]\r\nCOLOR=2", "2"},
    {"no section", "COLOR=2", ""},
    {"empty file", "", ""},
    {"CR LF split as one line end", "[WATCH]\r\n\r\nCOLOR=2\r\n", "2"},
    {"LF CR is two line ends", "[WATCH]\n\rCOLOR=2\n\r", "2"},
};

// Section and key are fixed here so that each row varies the file text alone.
TEST(ProfileLookup, HandEditedFiles) {
  for (const LookupCase& c : kLookupCases) {
    EXPECT_EQ(ProfileLookup(c.text, "WATCH", "COLOR"), c.value) << c.name;
  }
}

}  // namespace
}  // namespace tavrik
