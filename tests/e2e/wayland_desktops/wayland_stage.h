// What the native Wayland watch's cases stand it on: an X window of one colour, which tells
// of the clicks it gets, and the watch's saved place inside it.
#pragma once

#include <cstdint>

#include "driver/x_session.h"

namespace e2e {

inline constexpr Rect kPatch{150, 100, 220, 160};
inline constexpr std::uint32_t kPatchColour = 0xC03020;
// The watch's place in the file, X=3000 Y=1995 in twips: (200, 133) in layout pixels.
inline constexpr int kWatchX = 200;
inline constexpr int kWatchY = 133;
inline constexpr char kPlace[] = "[LOCATION]\r\nX=3000\r\nY=1995\r\n";

}  // namespace e2e
