// The settings half of a POSIX back-end's platform: the X11 and Wayland builds keep the same
// Tavrik.ini in the same folder, so both hand the settings calls to one PosixSettingsAccess.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/x11/profile/posix_settings_access.h"

namespace tavrik {

class PosixSettingsPlatform : public Platform {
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

 private:
  PosixSettingsAccess settings_;
};

}  // namespace tavrik
