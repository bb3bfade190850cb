// The number rule of the settings against a reference written from the rule's own words, with
// the C library's strtod doing the conversion: both must give the same value for any text.
// PositionText must read back as the float it came from, to its seven digits.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clock/number_text.h"

namespace {

// Spaces, tabs and line feeds anywhere are skipped; then the longest leading part that forms
// "[sign] digits-with-at-most-one-point [E|e|D|d [sign] digits]"; 0 without one.
double ReferenceValue(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  std::size_t at = 0;
  std::string number;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) number += s[at++];
  int digits = 0, points = 0;
  while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) ||
                           (s[at] == '.' && points == 0))) {
    if (s[at] == '.') {
      ++points;
    } else {
      ++digits;
    }
    number += s[at++];
  }
  if (digits == 0) return 0;
  if (at < s.size() && std::strchr("EeDd", s[at]) != nullptr && s[at] != '\0') {
    std::size_t end = at + 1;
    std::string exponent = "e";
    if (end < s.size() && (s[end] == '+' || s[end] == '-')) exponent += s[end++];
    const std::size_t first_digit = end;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) exponent += s[end++];
    if (end > first_digit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = tavrik::NumericValue(text);
  const double reference = ReferenceValue(text);
  // Below the normal range the C library keeps subnormals, which the rule may take as 0.
  const bool subnormal = std::fpclassify(reference) == FP_SUBNORMAL;
  Check(value == reference || (subnormal && (value == 0 || std::fabs(value) < 1e-300)));

  if (size >= sizeof(float)) {
    float twips = 0;
    std::memcpy(&twips, data, sizeof twips);
    if (std::isfinite(twips)) {
      const std::string written = tavrik::PositionText(twips);
      const double read = tavrik::NumericValue(written);
      // Seven significant digits: within half a unit of the seventh.
      Check(std::fabs(read - twips) <= std::fabs(twips) * 5e-7 + 1e-45);
    }
  }
  return 0;
}
