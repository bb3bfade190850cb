// Local time as milliseconds since a day's midnight, for tests that let time run.
#pragma once

#include "platform/platform.h"

namespace tavrik::testing {

inline constexpr long long kMsPerSecond = 1000;
inline constexpr long long kMsPerDay = 24 * 3600 * kMsPerSecond;

// 6 May 2004 at `ms` after midnight; later days keep the date, which no test here reads.
inline LocalTime LocalTimeAt(long long ms) {
  ms %= kMsPerDay;
  const long long seconds = ms / kMsPerSecond;
  return {2004,
          5,
          6,
          static_cast<int>(seconds / 3600),
          static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60),
          static_cast<int>(ms % kMsPerSecond)};
}

inline long long MsOfDay(int hour, int minute, int second, int millisecond) {
  return ((hour * 60LL + minute) * 60 + second) * kMsPerSecond + millisecond;
}

}  // namespace tavrik::testing
