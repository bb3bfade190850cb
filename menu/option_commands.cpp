/*
 * Keeps the options in the menu's check marks and carries each change from there to the settings
 * and the window. At the start SetOptionMarks must run before ApplyStartOptions, which reads the
 * marks back. Later a click handler changes the mark and writes the option, and all but the lock
 * then call the platform. Layers and opacities are matched by position, so the menu arrays and the
 * kLayers and kOpacities tables must keep the same order.
 */
#include "menu/option_commands.h"

#include <cstddef>
#include <string>

#include "settings/settings_file.h"

namespace tavrik {
namespace {

// Marks exactly the item at `index`, as the colour items are marked.
template <std::size_t N>
void MarkOnly(std::array<MenuItem, N>& items, std::size_t index) {
  for (std::size_t i = 0; i < N; ++i) items[i].Checked = i == index;
}

// A value that is not in the table gives place 0, so SetOptionMarks still marks one item of the
// group.
template <typename T, std::size_t N>
std::size_t IndexOf(const std::array<T, N>& values, T value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (values[i] == value) return i;
  }
  return 0;
}

// With nothing marked the first place is returned, which keeps the index valid for the tables in
// MarkedOptions.
template <std::size_t N>
std::size_t MarkedIndex(const std::array<MenuItem, N>& items) {
  for (std::size_t i = 0; i < N; ++i) {
    if (items[i].Checked) return i;
  }
  return 0;
}

void WriteOption(Platform& platform, const char* key, const std::string& value) {
  WriteIni(platform, kOptionsSection, key, value);
}

// The start and the menu click share this, so letting clicks through and listening for a second
// start change together.
void ApplyClickThrough(Platform& platform, bool on) {
  platform.SetClickThrough(on);
  // Keyed by the settings file, so a second start reaches the watch that shares its settings.
  platform.ListenForClicksBack(on ? SettingsPath(platform) : std::string());
}

}  // namespace

void SetOptionMarks(frmMenu& menu, const WatchOptions& options) {
  MarkOnly(menu.mLayer, IndexOf(kLayers, options.layer));
  menu.mThrough.Checked = options.click_through;
  menu.mLock.Checked = options.locked;
  MarkOnly(menu.mOpacity, IndexOf(kOpacities, options.opacity));
}

WatchOptions MarkedOptions(const frmMenu& menu) {
  WatchOptions options;
  options.layer = kLayers[MarkedIndex(menu.mLayer)];
  options.click_through = menu.mThrough.Checked;
  options.locked = menu.mLock.Checked;
  options.opacity = kOpacities[MarkedIndex(menu.mOpacity)];
  return options;
}

void ApplyStartOptions(frmMenu& menu, Platform& platform) {
  const WatchOptions options = MarkedOptions(menu);
  // A default-built WatchOptions stands for the untouched window: changing a default layer or
  // opacity there also changes what is sent here.
  const WatchOptions defaults;
  if (options.layer != defaults.layer) platform.SetClockWindowLayer(options.layer);
  if (options.click_through) ApplyClickThrough(platform, true);
  if (options.opacity != defaults.opacity) platform.SetClockWindowOpacity(options.opacity);
}

void EnableOptionItems(frmMenu& menu, Platform& platform) {
  const bool translucent = platform.CanSetOpacity();
  // Only Enabled changes; the mark stays, so the chosen opacity is still shown while it is greyed
  // out.
  for (MenuItem& item : menu.mOpacity) item.Enabled = translucent;
}

void mLayer_Click(frmMenu& menu, Platform& platform, int index) {
  // The index is used on the tables unchecked, so a caller must pass a place within mLayer, as
  // RunOptionCommand does.
  const auto i = static_cast<std::size_t>(index);
  MarkOnly(menu.mLayer, i);
  WriteOption(platform, kLayerKey, LayerText(kLayers[i]));
  platform.SetClockWindowLayer(kLayers[i]);
}

void mThrough_Click(frmMenu& menu, Platform& platform) {
  MenuItem& item = menu.mThrough;
  item.Checked = !item.Checked;
  WriteOption(platform, kClickThroughKey, FlagText(item.Checked));
  ApplyClickThrough(platform, item.Checked);
}

void mLock_Click(frmMenu& menu, Platform& platform) {
  MenuItem& item = menu.mLock;
  item.Checked = !item.Checked;
  // No platform call follows: the mark itself is the running record of the lock.
  WriteOption(platform, kLockKey, FlagText(item.Checked));
}

void mOpacity_Click(frmMenu& menu, Platform& platform, int index) {
  const auto i = static_cast<std::size_t>(index);
  MarkOnly(menu.mOpacity, i);
  WriteOption(platform, kOpacityKey, OpacityText(kOpacities[i]));
  platform.SetClockWindowOpacity(kOpacities[i]);
}

void GiveClicksBack(frmMenu& menu, Platform& platform) {
  // The handler toggles, so without this test a watch that takes clicks would start letting them
  // through. Going through the handler also saves the change.
  if (menu.mThrough.Checked) mThrough_Click(menu, platform);
}

bool RunOptionCommand(frmMenu& menu, Platform& platform, int id) {
  // Both offsets are worked out first and then tested for range: id 22 gives layer 2 and opacity
  // -18, so only the layer branch takes it.
  const int layer = id - frmMenu::kLayer0;
  const int opacity = id - frmMenu::kOpacity0;
  if (layer >= 0 && layer < static_cast<int>(menu.mLayer.size())) {
    mLayer_Click(menu, platform, layer);
  } else if (id == frmMenu::kThrough) {
    mThrough_Click(menu, platform);
  } else if (id == frmMenu::kLock) {
    mLock_Click(menu, platform);
  } else if (opacity >= 0 && opacity < static_cast<int>(menu.mOpacity.size())) {
    // A greyed item's id still counts as handled, so the answer is true although nothing is
    // marked, written or applied.
    if (!menu.mOpacity[static_cast<std::size_t>(opacity)].Enabled) return true;
    mOpacity_Click(menu, platform, opacity);
  } else {
    return false;
  }
  return true;
}

}  // namespace tavrik
