// Positions are written and read with '.', whatever decimal point the C locale has: a toolkit
// may switch the locale to the user's, and a German one would write "1500,5" and read
// "1500.5" as 1500.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "clock/number_text.h"
#include "unit/temp_folder.h"

namespace tavrik {
namespace {

class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A German locale made for the test alone, with glibc's localedef.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + folder_ / "de_DE.UTF-8" + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());  // exit status 1: made, with warnings
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      GTEST_SKIP() << "localedef (Debian's locales) could not make de_DE";
    }
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
      GTEST_SKIP() << "the de_DE locale made by localedef does not load";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }

 private:
  testing::TempFolder folder_;
};

TEST_F(CommaLocale, PositionsAreStillWrittenWithAPoint) {
  EXPECT_EQ(PositionText(1500.5f), "1500.5");
  EXPECT_EQ(PositionText(-0.25f), "-0.25");
  EXPECT_EQ(PositionText(1.5e9f), "1.5e+09");
}

TEST_F(CommaLocale, PositionsAreStillReadWithAPoint) {
  EXPECT_EQ(NumericValue("1500.5"), 1500.5);
  EXPECT_EQ(NumericValue("-2.5e3"), -2500);
  EXPECT_EQ(NumericValue("1500,5"), 1500);  // a comma ends the number, as in any locale
}

}  // namespace
}  // namespace tavrik
