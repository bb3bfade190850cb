// The clock's two ways of making whole numbers: nearest with halves to even, and halving
// by integer division, which truncates toward zero.
#pragma once

#include <cmath>
#include <cstdint>

namespace tavrik {

// Independent of the floating-point rounding mode, which a toolkit could change under us.
inline double RoundHalfEven(double x) {
  const double floor = std::floor(x);
  const double fraction = x - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// Rounds half to even, then halves toward zero; saturates far outside any screen.
inline std::int64_t RoundThenHalve(double x) {
  constexpr double kLimit = 9.0e15;
  const double whole = RoundHalfEven(std::fmax(-kLimit, std::fmin(kLimit, x)));
  return static_cast<std::int64_t>(whole) / 2;
}

}  // namespace tavrik
