#include "settings/watch_options.h"

#include "settings/settings_file.h"

namespace tavrik {
namespace {

struct LayerName {
  WindowLayer layer;
  const char* text;
};
constexpr std::array<LayerName, 3> kLayerNames{{{WindowLayer::kAboveAll, "ABOVE"},
                                                {WindowLayer::kBelowFullscreen, "BELOWFULLSCREEN"},
                                                {WindowLayer::kOnDesktop, "DESKTOP"}}};

}  // namespace

std::string LayerText(WindowLayer layer) {
  for (const LayerName& name : kLayerNames) {
    if (name.layer == layer) return name.text;
  }
  return kLayerNames.front().text;
}

WindowLayer LayerFromText(std::string_view text) {
  for (const LayerName& name : kLayerNames) {
    if (text == name.text) return name.layer;
  }
  return WindowLayer::kAboveAll;
}

std::string FlagText(bool on) { return on ? "TRUE" : "FALSE"; }

bool FlagFromText(std::string_view text) { return text == "TRUE"; }

std::string OpacityText(int percent) { return std::to_string(percent); }

int OpacityFromText(std::string_view text) {
  for (int percent : kOpacities) {
    if (text == OpacityText(percent)) return percent;
  }
  return kOpacities.front();
}

WatchOptions ReadWatchOptions(SettingsAccess& access) {
  WatchOptions options;
  options.layer = LayerFromText(ReadIni(access, kOptionsSection, kLayerKey));
  options.click_through = FlagFromText(ReadIni(access, kOptionsSection, kClickThroughKey));
  options.locked = FlagFromText(ReadIni(access, kOptionsSection, kLockKey));
  options.opacity = OpacityFromText(ReadIni(access, kOptionsSection, kOpacityKey));
  return options;
}

}  // namespace tavrik
