#include "clock/number_text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace tavrik {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (!IsSkipped(c)) kept += c;
  }
  return kept;
}

// Copies the leading number into the form strtod reads: digits, point, 'e', exponent.
// Returns false when the text has no digit before its exponent.
bool LeadingNumber(std::string_view s, bool& negative, std::string& number) {
  std::size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += s[i];
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    const std::size_t exponent_digits = j;
    while (j < s.size() && IsDigit(s[j])) exponent += s[j++];
    if (j > exponent_digits) number += exponent;
  }
  return true;
}

// The C library's decimal point: it follows the C locale, which a toolkit may have set.
std::string_view DecimalPoint() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && point[0] != '\0' ? point : ".";
}

}  // namespace

double NumericValue(std::string_view text) {
  const std::string s = WithoutBlanks(text);
  bool negative = false;
  std::string number;
  if (!LeadingNumber(s, negative, number)) return 0;
  // strtod and printf, unlike from_chars and to_chars, live in the C runtime: the Windows
  // executable is a third smaller for them. A number too large comes back as HUGE_VAL, one
  // too small as 0 (or a subnormal), as from_chars would have it.
  if (const auto at = number.find('.'); at != std::string::npos) {
    number.replace(at, 1, DecimalPoint());
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return negative ? -value : value;
}

// Seven significant digits in the general format, as to_chars(general, 7) would write them:
// the standard defines that as this printf conversion. Only the decimal point is the locale's.
std::string PositionText(float twips) {
  if (twips == 0) return "0";  // never "-0"
  char buffer[48];
  const int length = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(twips));
  std::string text(buffer, static_cast<std::size_t>(std::max(length, 0)));
  const std::string_view point = DecimalPoint();
  if (const auto at = text.find(point); point != "." && at != std::string::npos) {
    text.replace(at, point.size(), ".");
  }
  return text;
}

}  // namespace tavrik
