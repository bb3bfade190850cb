// What the X11 and Wayland platforms share on a POSIX system: the same Tavrik.ini in the same
// folder through one PosixSettingsAccess, the local time from the C library, and the outline's
// region kept as rectangles. Each back-end adds its windows, its loop and its desktop.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_settings_access.h"

namespace tavrik {

class PosixPlatform : public Platform {
 public:
  std::string SettingsFolder() override { return settings_.SettingsFolder(); }
  char PathSeparator() override { return settings_.PathSeparator(); }
  void GetPrivateProfileString(const std::string& section, const std::string& key,
                               std::span<char> buffer, const std::string& path) override {
    settings_.GetPrivateProfileString(section, key, buffer, path);
  }
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override {
    settings_.WritePrivateProfileString(section, key, value, path);
  }
  void HoldSettingsReading() override { settings_.HoldSettingsReading(); }
  void ReleaseSettingsReading() override { settings_.ReleaseSettingsReading(); }

  // A RectRegion of the region data's rectangles; null when the data is not a region.
  std::unique_ptr<NativeRegion> ExtCreateRegion(std::span<const std::byte> rgndata) override;

  LocalTime Now() override;

 private:
  PosixSettingsAccess settings_;
};

}  // namespace tavrik
