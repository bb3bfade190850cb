// The path rule and ReadIni's use of the profile call, with a platform that records the calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "settings/settings_file.h"

namespace tavrik {
namespace {

// Hands out a given folder and a given profile answer, and records what ReadIni passed.
class ScriptedAccess : public SettingsAccess {
 public:
  ScriptedAccess(std::string folder, char separator)
      : folder_(std::move(folder)), sep_(separator) {}
  std::string SettingsFolder() override { return folder_; }
  char PathSeparator() override { return sep_; }
  void GetPrivateProfileString(const std::string&, const std::string&, std::span<char> buffer,
                               const std::string& path) override {
    buffer_size = buffer.size();
    last_path = path;
    // Whatever the answer, only the given buffer is written, as the profile call does.
    answer.copy(buffer.data(), std::min(answer.size(), buffer.size()));
  }
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override {
    written = section + "|" + key + "|" + value;
    last_path = path;
  }

  std::string answer{"\0", 1};
  std::size_t buffer_size = 0;
  std::string last_path;
  std::string written;

 private:
  std::string folder_;
  char sep_;
};

struct PathCase {
  std::string_view folder;
  char separator;
  std::string_view path;
};

constexpr PathCase kPathCases[] = {
    {"C:\\Tools", '\\', "C:\\Tools\\Tavrik.ini"},
    {"D:\\", '\\', "D:\\Tavrik.ini"},  // a drive root already ends in its separator
    {"\\\\server\\share\\clock", '\\', "\\\\server\\share\\clock\\Tavrik.ini"},
    {"/opt/tavrik", '/', "/opt/tavrik/Tavrik.ini"},
    {"/", '/', "/Tavrik.ini"},
    {"C:/odd", '\\', "C:/odd\\Tavrik.ini"},  // only the platform's own separator counts
};

TEST(SettingsPath, OneSeparatorBeforeTheFixedName) {
  for (const PathCase& c : kPathCases) {
    ScriptedAccess access{std::string(c.folder), c.separator};
    EXPECT_EQ(SettingsPath(access), c.path) << c.folder;
  }
}

TEST(ReadIni, HandsTheProfileCallA511CharacterBufferAndThePath) {
  ScriptedAccess access{"C:\\Tools", '\\'};
  access.answer = std::string("2\0", 2);
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "2");
  EXPECT_EQ(access.buffer_size, 511u);
  EXPECT_EQ(access.last_path, "C:\\Tools\\Tavrik.ini");
}

struct AnswerCase {
  std::string_view name;
  std::string answer;  // what the profile call leaves at the start of the buffer
  std::string_view value;
};

TEST(ReadIni, TakesTheTextBeforeTheFirstNulTrimmedOfSpacesOnly) {
  const AnswerCase cases[] = {
      {"empty", std::string("\0", 1), ""},
      {"spaces both ends", std::string("  TRUE  \0", 9), "TRUE"},
      {"tabs stay", std::string("\tTRUE\t\0", 7), "\tTRUE\t"},
      {"inner spaces stay", std::string(" a b \0", 6), "a b"},
      {"first NUL ends it",
       std::string("12\0"
                   "34\0",
                   6),
       "12"},
      {"only spaces", std::string("   \0", 4), ""},
      // No terminator within the 511 characters: the rest of the buffer is spaces and the
      // one character the call could not reach; no NUL means no value.
      {"no terminator", std::string(511, 'x'), ""},
  };
  for (const AnswerCase& c : cases) {
    ScriptedAccess access{"/opt", '/'};
    access.answer = c.answer;
    EXPECT_EQ(ReadIni(access, "WATCH", "FIX"), c.value) << c.name;
  }
}

TEST(WriteIni, PassesItsArgumentsUnchangedToTheSettingsPath) {
  ScriptedAccess access{"D:\\", '\\'};
  WriteIni(access, "LOCATION", "X", " -45 ");
  EXPECT_EQ(access.written, "LOCATION|X| -45 ");
  EXPECT_EQ(access.last_path, "D:\\Tavrik.ini");
}

}  // namespace
}  // namespace tavrik
