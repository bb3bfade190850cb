// Numbers as the settings file holds them.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

// The value of the longest leading decimal number (sign, digits with one point, exponent
// E/e/D/d), skipping blanks, tabs and line feeds anywhere; 0 when there is none. Numbers
// beyond the double range come back as infinities of their sign, tiny ones as 0.
double NumericValue(std::string_view text);

// A window position in twips: shortest form with at most 7 significant digits,
// "-" for negatives, no point for whole values ("4815", "-60", "1234.5").
std::string PositionText(float twips);

}  // namespace tavrik
