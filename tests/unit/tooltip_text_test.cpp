#include "clock/tooltip_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace tavrik {
namespace {

struct TextCase {
  LocalTime time;
  const char* expected;
};

class TooltipText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TooltipText, IsTheDateAndTimeInFixedFields) {
  std::string text = "a longer text from before, which must not stay behind";
  WriteTooltipText(GetParam().time, text);
  EXPECT_EQ(text, GetParam().expected);
}

// A faked or broken clock can hand over any numbers: fields grow and signs lead, as printf's
// zero padding writes them.
INSTANTIATE_TEST_SUITE_P(
    , TooltipText,
    ::testing::Values(TextCase{{2004, 5, 6, 10, 10, 15, 0}, "2004/05/06 10:10:15"},
                      TextCase{{1999, 12, 31, 23, 59, 59, 999}, "1999/12/31 23:59:59"},
                      TextCase{{2026, 1, 1, 0, 0, 0, 0}, "2026/01/01 00:00:00"},
                      TextCase{{999, 1, 2, 3, 4, 5, 0}, "0999/01/02 03:04:05"},
                      TextCase{{12345, 10, 20, 60, 61, 100, 0}, "12345/10/20 60:61:100"},
                      TextCase{{-1, -2, 0, -10, 7, 8, 0}, "-001/-2/00 -10:07:08"},
                      TextCase{{INT_MIN, INT_MAX, 1, 1, 1, 1, 0},
                               "-2147483648/2147483647/01 01:01:01"}));

}  // namespace
}  // namespace tavrik
