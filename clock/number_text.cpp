#include "clock/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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

// Copies the leading number into the form from_chars reads: digits, point, 'e', exponent.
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

// Roughly the power of ten of a number that from_chars found out of range: positive for
// one too large, negative for one too small. Saturates, so a thousand digits stay harmless.
long long DecimalMagnitude(const std::string& number) {
  constexpr long long kCap = 1'000'000'000;
  const std::size_t e = number.find('e');
  const std::string mantissa = number.substr(0, e);
  long long magnitude = 0;
  const std::size_t point = mantissa.find('.');
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string::npos) return -kCap;  // all zeros: nothing could be too large
  const std::size_t integer_end = point == std::string::npos ? mantissa.size() : point;
  magnitude = first < integer_end ? static_cast<long long>(integer_end - first)
                                  : -static_cast<long long>(first - integer_end);
  if (e != std::string::npos) {
    std::size_t i = e + 1;
    const bool minus = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    long long exponent = 0;
    for (; i < number.size(); ++i) exponent = std::min(kCap, exponent * 10 + (number[i] - '0'));
    magnitude += minus ? -exponent : exponent;
  }
  return magnitude;
}

}  // namespace

double NumericValue(std::string_view text) {
  const std::string s = WithoutBlanks(text);
  bool negative = false;
  std::string number;
  if (!LeadingNumber(s, negative, number)) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = DecimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::string PositionText(float twips) {
  if (twips == 0) return "0";  // never "-0"
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, twips, std::chars_format::general, 7);
  return std::string(buffer, result.ptr);
}

}  // namespace tavrik
