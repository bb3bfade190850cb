// The watch's options in [OPTIONS] of Tavrik.ini: where it stands among the windows, whether
// presses go through it, whether a drag moves it, and how opaque it is. Each value is read
// as exact text in the file's conventions (capitals, "TRUE"/"FALSE"); a missing or any other
// value means the watch as it always was.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tavrik {

inline constexpr const char* kOptionsSection = "OPTIONS";
inline constexpr const char* kLayerKey = "LAYER";
inline constexpr const char* kClickThroughKey = "CLICKTHROUGH";
inline constexpr const char* kLockKey = "LOCK";
inline constexpr const char* kOpacityKey = "OPACITY";

// The layers in the order the menu offers them; the first is the default.
inline constexpr std::array<WindowLayer, 3> kLayers{
    WindowLayer::kAboveAll, WindowLayer::kBelowFullscreen, WindowLayer::kOnDesktop};
// The opacities in percent, in the order the menu offers them; the first is the default.
inline constexpr std::array<int, 4> kOpacities{100, 80, 60, 40};

struct WatchOptions {
  WindowLayer layer = WindowLayer::kAboveAll;
  bool click_through = false;
  bool locked = false;
  int opacity = 100;  // percent, one of kOpacities
  friend bool operator==(const WatchOptions&, const WatchOptions&) = default;
};

// "ABOVE", "BELOWFULLSCREEN", "DESKTOP".
std::string LayerText(WindowLayer layer);
WindowLayer LayerFromText(std::string_view text);
// "TRUE" for on, as FIX is kept; only exactly "TRUE" reads as on.
std::string FlagText(bool on);
bool FlagFromText(std::string_view text);
// The percent's plain decimal text; only the texts of kOpacities read as themselves.
std::string OpacityText(int percent);
int OpacityFromText(std::string_view text);

// The four keys, read through ReadIni.
WatchOptions ReadWatchOptions(SettingsAccess& access);

}  // namespace tavrik
