#include "clock/tick_schedule.h"

#include <algorithm>

namespace tavrik {
namespace {

// Timers fire late, not early, but a tick that woke a hair before the second would find the
// old second and draw it again; aiming a little past the second costs nothing visible.
constexpr int kPastTheMark = 2;

}  // namespace

std::chrono::milliseconds NextTickDelay(int millisecond, bool follow_mode) {
  // Follow mode moves the watch twice a second; otherwise only the second hand asks for a
  // tick, once a second.
  const int period = follow_mode ? 500 : 1000;
  const int into_period = std::clamp(millisecond, 0, 999) % period;
  const std::chrono::milliseconds wait{period - into_period + kPastTheMark};
  return std::clamp(wait, kShortestTickWait, kLongestTickWait);
}

}  // namespace tavrik
