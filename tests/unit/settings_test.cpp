// The shared settings-file table, run against the POSIX implementation on real files.
#include <gtest/gtest.h>

#include "platform/posix/posix_settings_access.h"
#include "settings/settings_file.h"
#include "unit/ini_cases.h"
#include "unit/temp_folder.h"

namespace tavrik::testing {
namespace {

class PosixIniTable : public ::testing::TestWithParam<IniCase> {};

TEST_P(PosixIniTable, ReadsBackWhatBothImplementationsAgreeOn) {
  const IniCase& ini = GetParam();
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const SettingsPlaces places{folder.path(), folder / "config"};
  if (ini.file) WriteFile(folder / "Tavrik.ini", *ini.file);
  {
    PosixSettingsAccess writer(places);
    for (const IniWrite& write : ini.writes)
      WriteIni(writer, write.section, write.key, write.value);
  }
  PosixSettingsAccess reader(places);  // as the next start of the program would
  for (const IniRead& read : ini.reads) {
    EXPECT_EQ(ReadIni(reader, read.section, read.key), read.expected)
        << "[" << read.section << "] " << read.key;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "config")) << "settings went past the executable";
}

INSTANTIATE_TEST_SUITE_P(Shared, PosixIniTable, ::testing::ValuesIn(IniCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavrik::testing
