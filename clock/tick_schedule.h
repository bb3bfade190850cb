// When Timer1 fires next: phased to the clock, so the second hand moves on the second.
#pragma once

#include <chrono>

namespace tavrik {

// Timer1 is enabled from the window's creation; its first tick comes this long after.
inline constexpr std::chrono::milliseconds kFirstTickDelay{500};
// Whatever the clock does (stands still, jumps), the timer never waits less or more.
inline constexpr std::chrono::milliseconds kShortestTickWait{50};
inline constexpr std::chrono::milliseconds kLongestTickWait{1000};

// The wait from `millisecond` (0..999 into the current second) until just after the next
// full second, or in follow mode the next full or half second, kept within the bounds above.
std::chrono::milliseconds NextTickDelay(int millisecond, bool follow_mode);

}  // namespace tavrik
