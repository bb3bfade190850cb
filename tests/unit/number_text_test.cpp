/*
 * Checks both directions of turning numbers into settings text: NumericValue reads as much of a
 * number as the text starts with, and PositionText writes a float in short form. Unreadable text
 * gives 0 and excess magnitude gives infinity, so the reader has a result for each text tried
 * here. The last test joins the two, since a stored position has to come back as the same float.
 */
#include "clock/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavrik {
namespace {

struct ValueCase {
  std::string text;
  double value;
};

class NumericValueOf : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueOf, ReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(NumericValue(GetParam().text), GetParam().value) << GetParam().text;
}

// Blanks, tabs and line ends are skipped even inside a number, so "1 2" is 12 and "- 4" is -4. D
// works as an exponent letter like E, and an exponent without digits is ignored: "1e+" is 1.
// Reading stops at the first character that does not fit, which makes "1.2.3" 1.2 and "0x10" 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericValueOf,
    ::testing::Values(ValueCase{"2abc", 2}, ValueCase{"abc", 0}, ValueCase{"1.0", 1},
                      ValueCase{"-60", -60}, ValueCase{"1 2", 12}, ValueCase{"", 0},
                      ValueCase{" 3 ", 3}, ValueCase{"1.5", 1.5}, ValueCase{"+7", 7},
                      ValueCase{"- 4", -4}, ValueCase{"\t1\n0", 10}, ValueCase{"1.2.3", 1.2},
                      ValueCase{".5", 0.5}, ValueCase{"5.", 5}, ValueCase{".", 0},
                      ValueCase{"-", 0}, ValueCase{"--1", 0}, ValueCase{"e5", 0},
                      ValueCase{"1e3", 1000}, ValueCase{"1E3", 1000}, ValueCase{"1d3", 1000},
                      ValueCase{"1D-2", 0.01}, ValueCase{"2.5e+1", 25}, ValueCase{"1e", 1},
                      ValueCase{"1e+", 1}, ValueCase{"3e2x", 300}, ValueCase{"100.7", 100.7},
                      ValueCase{"1e-999", 0}, ValueCase{"-1e-999", 0}, ValueCase{"&H10", 0},
                      ValueCase{"0x10", 0}, ValueCase{"1,5", 1}, ValueCase{"TRUE", 0}));

TEST(NumericValue, NumbersBeyondTheDoubleRangeBecomeInfinities) {
  EXPECT_EQ(NumericValue("1e999"), HUGE_VAL);
  EXPECT_EQ(NumericValue("-1e999"), -HUGE_VAL);
  EXPECT_EQ(NumericValue(std::string(1000, '9')), HUGE_VAL);
  EXPECT_EQ(NumericValue("-" + std::string(1000, '9')), -HUGE_VAL);
  EXPECT_EQ(NumericValue("1e99999999999999999999999"), HUGE_VAL);
  EXPECT_EQ(NumericValue("0." + std::string(400, '0') + "1"), 0);
  // About 1e400 times 1e-800 is 1e-400, too small for a double. The digits alone would overflow,
  // so the exponent has to be taken into account before the range is judged.
  EXPECT_EQ(NumericValue(std::string(400, '9') + "e-800"), 0);
  EXPECT_DOUBLE_EQ(NumericValue(std::string(300, '0') + "42"), 42);
}

struct TextCase {
  float twips;
  std::string text;
};

class PositionTextOf : public ::testing::TestWithParam<TextCase> {};

TEST_P(PositionTextOf, IsTheShortFormOfTheSingle) {
  EXPECT_EQ(PositionText(GetParam().twips), GetParam().text);
}

// Seven significant digits are kept, so 12345.678f becomes "12345.68", and negative zero loses its
// sign.
INSTANTIATE_TEST_SUITE_P(Positions, PositionTextOf,
                         ::testing::Values(TextCase{4815, "4815"}, TextCase{-60, "-60"},
                                           TextCase{1234.5f, "1234.5"}, TextCase{0, "0"},
                                           TextCase{-0.0f, "0"}, TextCase{735, "735"},
                                           TextCase{100.7f, "100.7"}, TextCase{6112, "6112"},
                                           TextCase{12345.678f, "12345.68"},
                                           TextCase{9999999, "9999999"},
                                           TextCase{-187.5f, "-187.5"}));

TEST(PositionText, ReadsBackToTheSameSingle) {
  // These values survive seven digits. 12345.678f would not: floats there lie about 0.001 apart,
  // and its text is off by 0.002. The cast matters because 0.1 read as a double differs from 0.1f.
  for (float twips : {100.7f, 1234.5f, -45.25f, 6112.0f, 0.1f}) {
    EXPECT_EQ(static_cast<float>(NumericValue(PositionText(twips))), twips) << twips;
  }
}

}  // namespace
}  // namespace tavrik
