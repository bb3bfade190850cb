// The settings-file behaviour that every implementation shares, as one table: the Windows
// profile functions (run under Wine) and the POSIX implementation both have to pass it. Each
// case starts from a given Tavrik.ini (or none), writes through WriteIni, and then reads back
// through ReadIni in a fresh start of the program.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavrik::testing {

// Writes are ordered within a case: LastWriteWins stores X as "1" and then as "2", and expects
// only the second back.
struct IniWrite {
  std::string section, key, value;
};

// An expected value of "" stands for a missing key as well as for an empty one, because the reads
// cannot tell them apart: NoFile and EmptyValue both expect "".
struct IniRead {
  std::string section, key, expected;
};

// The table fills this struct by position, so reordering the fields or putting a new one in the
// middle would shift the values of the rows in IniCases.
struct IniCase {
  std::string name;                 // a test name: letters and digits only
  std::optional<std::string> file;  // Tavrik.ini before the case; nothing: there is no file
  // May be empty: the case then checks only how the given text is parsed, with no rewriting in
  // between.
  std::vector<IniWrite> writes;
  std::vector<IniRead> reads;
};

// Failure messages name the case instead of dumping its bytes.
inline void PrintTo(const IniCase& ini, std::ostream* out) { *out << ini.name; }

// What the program writes: its two sections and four keys.
inline const std::string kProgramFile =
    "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=735\r\nY=600\r\n";

// 600 characters whose 510th is '9', so a cut anywhere else shows.
inline std::string Digits600() {
  std::string digits;
  // Index 509 is the 510th character and 509 % 10 = 9, so the part that is kept ends in '9'. A cut
  // one character early would end in '8', one character late in '0'. The cast is needed because
  // '0' + i % 10 is an int.
  for (int i = 0; i < 600; ++i) digits += static_cast<char>('0' + i % 10);
  return digits;
}

// Builds the reads for all four keys, so that a case also notices a write that disturbs a key it
// never named. Pass "" for a key that should not be found: after a first write of COLOR alone, the
// other three are expected empty.
inline std::vector<IniRead> ProgramKeys(const std::string& color, const std::string& fix,
                                        const std::string& x, const std::string& y) {
  return {
      {"WATCH", "COLOR", color}, {"WATCH", "FIX", fix}, {"LOCATION", "X", x}, {"LOCATION", "Y", y}};
}

// Builds the whole table anew on each call. GoogleTest needs distinct names within a suite, so a
// new case needs a name of its own. Where a key or section occurs twice, the rows expect the first
// to count for reading and writing alike. A second section of the same name is hidden completely:
// in DuplicateSectionsFirstWins, FIX=TRUE stands under the second [WATCH] and still reads as "".
inline std::vector<IniCase> IniCases() {
  // Shared by three rows. With five blanks ahead of the digits, the read must still give 510 of
  // them; if the blanks counted towards the limit, only 505 digits would come back.
  const std::string digits = Digits600();
  // Spaces straddle the 510-character cut: what survives it is trimmed afterwards.
  const std::string spaced = std::string(505, 'a') + std::string(10, ' ') + std::string(85, 'b');
  // In the row with the spaced value, the first 510 characters are 505 times 'a' and 5 spaces, so
  // cutting and then trimming gives 505 characters. Trimming first would remove nothing, since the
  // text ends in 'b', and the result would keep its 5 trailing spaces. Quotes come off only as a
  // pair, so "600 without a closing quote keeps the one it has, and blanks just inside a pair go
  // as well: "  735  " reads as 735.
  return {
      {"NoFile", std::nullopt, {}, ProgramKeys("", "", "", "")},
      {"FirstWriteCreatesOneSectionOneKey",
       std::nullopt,
       {{"WATCH", "COLOR", "2"}},
       ProgramKeys("2", "", "", "")},
      {"EveryKeyOfTheProgram",
       std::nullopt,
       {{"WATCH", "COLOR", "3"},
        {"WATCH", "FIX", "TRUE"},
        {"LOCATION", "X", "-45"},
        {"LOCATION", "Y", "600"}},
       ProgramKeys("3", "TRUE", "-45", "600")},
      {"ReplacingColorLeavesTheOtherKeys",
       kProgramFile,
       {{"WATCH", "COLOR", "3"}},
       ProgramKeys("3", "FALSE", "735", "600")},
      {"LastWriteWins",
       kProgramFile,
       {{"LOCATION", "X", "1"}, {"LOCATION", "X", "2"}},
       ProgramKeys("1", "FALSE", "2", "600")},
      {"SpacesAroundValue",
       "[WATCH]\r\nFIX=   TRUE   \r\nCOLOR=\t2\t\r\n",
       {},
       {{"WATCH", "FIX", "TRUE"}, {"WATCH", "COLOR", "2"}}},
      {"BlanksAroundNames",
       "  [ WATCH ]  \r\n  COLOR  =  2\r\n\tFIX\t=TRUE\r\n",
       {},
       {{"WATCH", "COLOR", "2"}, {"WATCH", "FIX", "TRUE"}}},
      {"ValueOf600CharactersKeepsThe510First",
       "[WATCH]\r\nCOLOR=" + digits + "\r\n",
       {},
       {{"WATCH", "COLOR", digits.substr(0, 510)}}},
      {"LongValueIsTrimmedAfterTheCut",
       "[WATCH]\r\nCOLOR=" + spaced + "\r\n",
       {},
       {{"WATCH", "COLOR", spaced.substr(0, 505)}}},
      {"LeadingBlanksDoNotCountTowardsTheCut",
       "[WATCH]\r\nCOLOR=     " + digits + "\r\n",
       {},
       {{"WATCH", "COLOR", digits.substr(0, 510)}}},
      {"ValueOfExactly510Characters",
       "[WATCH]\r\nCOLOR=" + digits.substr(0, 510) + "\r\n",
       {},
       {{"WATCH", "COLOR", digits.substr(0, 510)}}},
      {"LowerCaseNamesAreFoundButValueCaseStays",
       "[watch]\r\nfix=true\r\nColor=2\r\n",
       {},
       {{"WATCH", "FIX", "true"}, {"WATCH", "COLOR", "2"}}},
      {"WritingReplacesTheLowerCaseKey",
       "[watch]\r\nfix=true\r\n",
       {{"WATCH", "FIX", "TRUE"}},
       {{"WATCH", "FIX", "TRUE"}}},
      {"Comments",
       "; Tavrik\r\n[WATCH]\r\n; the theme\r\nCOLOR=2\r\n;FIX=TRUE\r\n",
       {{"WATCH", "X", "5"}},
       {{"WATCH", "COLOR", "2"}, {"WATCH", "FIX", ""}, {"WATCH", "X", "5"}}},
      {"QuotedValues",
       "[WATCH]\r\nCOLOR=\"2\"\r\nFIX='TRUE'\r\n[LOCATION]\r\nX=\"  735  \"\r\nY=\"600\r\n",
       {},
       ProgramKeys("2", "TRUE", "735", "\"600")},
      {"EmptyQuotes",
       "[WATCH]\r\nFIX=\"\"\r\nCOLOR=\"\r\n",
       {},
       {{"WATCH", "FIX", ""}, {"WATCH", "COLOR", "\""}}},
      {"DuplicateKeysFirstWins",
       "[WATCH]\r\nCOLOR=1\r\nCOLOR=2\r\n",
       {},
       {{"WATCH", "COLOR", "1"}}},
      {"DuplicateKeysFirstIsReplaced",
       "[WATCH]\r\nCOLOR=1\r\nCOLOR=2\r\n",
       {{"WATCH", "COLOR", "3"}},
       {{"WATCH", "COLOR", "3"}}},
      {"DuplicateSectionsFirstWins",
       "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=7\r\n[WATCH]\r\nCOLOR=2\r\nFIX=TRUE\r\n",
       {{"WATCH", "COLOR", "3"}},
       {{"WATCH", "COLOR", "3"}, {"WATCH", "FIX", ""}, {"LOCATION", "X", "7"}}},
      {"BlankLines",
       "\r\n\r\n[WATCH]\r\n\r\nCOLOR=1\r\n\r\n\r\n[LOCATION]\r\n\r\nX=5\r\n\r\n",
       {{"WATCH", "FIX", "TRUE"}, {"LOCATION", "Y", "7"}},
       ProgramKeys("1", "TRUE", "5", "7")},
      {"NoFinalLineEndNewKey",
       "[WATCH]\r\nCOLOR=1",
       {{"WATCH", "FIX", "TRUE"}},
       {{"WATCH", "COLOR", "1"}, {"WATCH", "FIX", "TRUE"}}},
      {"NoFinalLineEndNewSection",
       "[WATCH]\r\nCOLOR=1",
       {{"LOCATION", "X", "5"}},
       {{"WATCH", "COLOR", "1"}, {"LOCATION", "X", "5"}}},
      {"NoFinalLineEndReplaced",
       "[WATCH]\r\nCOLOR=1",
       {{"WATCH", "COLOR", "2"}},
       {{"WATCH", "COLOR", "2"}}},
      {"CarriageReturnOnly",
       "[WATCH]\rCOLOR=2\rFIX=TRUE\r[LOCATION]\rX=735\rY=600\r",
       {{"WATCH", "COLOR", "3"}, {"LOCATION", "Y", "1"}},
       ProgramKeys("3", "TRUE", "735", "1")},
      {"LineFeedOnly",
       "[WATCH]\nCOLOR=2\nFIX=TRUE\n[LOCATION]\nX=735\n",
       {{"WATCH", "COLOR", "3"}, {"LOCATION", "Y", "1"}},
       ProgramKeys("3", "TRUE", "735", "1")},
      {"KeyLineWithoutEquals",
       "[WATCH]\r\nFIX\r\nCOLOR=2\r\n",
       {},
       {{"WATCH", "FIX", ""}, {"WATCH", "COLOR", "2"}}},
      {"WritingTheKeyThatLacksEquals",
       "[WATCH]\r\nFIX\r\nCOLOR=2\r\n",
       {{"WATCH", "FIX", "TRUE"}},
       {{"WATCH", "FIX", "TRUE"}, {"WATCH", "COLOR", "2"}}},
      {"KeysAboveTheFirstSectionBelongToNone",
       "COLOR=3\r\n[WATCH]\r\nFIX=TRUE\r\n",
       {},
       {{"WATCH", "COLOR", ""}, {"WATCH", "FIX", "TRUE"}}},
      {"EmptyValue", "[WATCH]\r\nCOLOR=\r\n", {}, {{"WATCH", "COLOR", ""}}},
      {"WrittenBlanksAreTrimmedOnRead",
       std::nullopt,
       {{"LOCATION", "X", "  735 "}},
       {{"LOCATION", "X", "735"}}},
      {"OtherSectionsAndKeysSurvive",
       "[OTHER]\r\nA=1\r\n[WATCH]\r\nCOLOR=1\r\nMINE=x y\r\n",
       {{"WATCH", "COLOR", "2"}, {"LOCATION", "X", "3"}},
       {{"OTHER", "A", "1"},
        {"WATCH", "MINE", "x y"},
        {"WATCH", "COLOR", "2"},
        {"LOCATION", "X", "3"}}},
  };
}

}  // namespace tavrik::testing
