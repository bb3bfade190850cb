// What the tests expect to see of the watch, from golden pictures and from the watch's own
// rules: its outline, its picture in each theme, where follow mode parks it, and how its
// settings read back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/x_session.h"
#include "golden_picture.h"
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
bool IsTipText(const std::string& text);
tavrik::LocalTime ParseTip(const std::string& text);
// The tip's text as a person reads it in a capture of the tip's pixels.
std::string ReadTipText(const std::vector<std::uint32_t>& pixels, const Rect& tip);

// A golden picture of the watch and the faked clock that shows it: the clock runs at a tenth
// of real speed, so the start's second lasts about ten seconds and its first drawing, second
// hand at full length, stays on the screen long enough to be compared.
struct GoldenWatch {
  std::string fake_time;  // FAKETIME for the program
  golden::GoldenPicture picture;
};
// The golden of the theme: black at 10:10:15, blue at 09:45:40, pink at 15:00:30, white at
// 12:30:00.
GoldenWatch GoldenWatchIn(int theme);
// Whether a capture of the watch shows the golden picture.
bool ShowsGolden(const GoldenWatch& golden, const std::vector<std::uint32_t>& screen);

// Why a capture of the watch's box (row by row) is not the golden picture blended at alpha
// with a backdrop of one colour, within 2 a channel, the backdrop as it is outside the
// outline; "" where it is. Pixels for which skipped says so are left out (the hands' reach,
// where the clock moved on).
std::string BlendedAmiss(const golden::GoldenPicture& picture,
                         const std::vector<std::uint32_t>& shown, std::uint32_t backdrop,
                         double alpha, const std::function<bool(int x, int y)>& skipped = {});

// The value of key in a profile file's text, whatever the section; profile files are CRLF.
std::optional<std::string> IniValue(const std::optional<std::string>& text, const std::string& key);
// The twips text the watch writes for a whole number of pixels.
std::string TwipsText(int pixels);

}  // namespace e2e
