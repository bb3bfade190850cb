// What the tests expect to see of the watch, worked out from the portable core and from the
// watch's own rules: its outline, its composed picture, where follow mode parks it, and how
// its settings read back.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/x_session.h"
#include "platform/platform.h"

namespace e2e {

using Pixel = std::pair<int, int>;

inline constexpr int kTwipsPerPixel = 15;  // the private X server runs at 96 dpi
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;
inline constexpr int kWatchWidth = 25;
inline constexpr int kWatchHeight = 33;

// The watch's outline as its designer drew it, row runs top to bottom.
const std::vector<Rect>& Outline();
std::set<Pixel> PixelsOf(const std::vector<Rect>& rects);

// Where follow mode parks the watch over a window with that outer rectangle: centred on it,
// 4 pixels above it, worked out in twips as the watch does.
Rect WatchParkedOver(const Rect& outer);
std::string Describe(const std::optional<Rect>& rect);

// The hover tip's "yyyy/mm/dd hh:mm:ss".
bool IsTipText(const std::string& title);
tavrik::LocalTime ParseTip(const std::string& text);

// The picture the core composes for a theme at that time, with the second hand at either of
// its two lengths (which one depends on how many seconds have been drawn so far).
tavrik::PixelImage ComposedWatch(int theme, const tavrik::LocalTime& time, int second_phase);
// Whether the outline's pixels of the screen capture show exactly that picture.
bool SameInsideOutline(const std::vector<std::uint32_t>& screen, const tavrik::PixelImage& want);
// Whether the capture shows the theme's watch at some second of the first two faked minutes,
// which covers every test's run: each program's faked clock starts at 10:10:15.
bool ShowsThemeAtFakedTime(const std::vector<std::uint32_t>& screen, int theme);

// The value of key in a profile file's text, whatever the section; profile files are CRLF.
std::optional<std::string> IniValue(const std::optional<std::string>& text, const std::string& key);
// The twips text the watch writes for a whole number of pixels.
std::string TwipsText(int pixels);

}  // namespace e2e
