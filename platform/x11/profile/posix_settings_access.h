// The settings file on systems without the Win32 profile functions: the same file format and
// the same guarantees, so a Tavrik.ini moves between Windows and here unchanged.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/x11/profile/settings_folder.h"

namespace tavrik {

class PosixSettingsAccess : public SettingsAccess {
 public:
  // Tests pass their own folders; the program uses the running executable's.
  explicit PosixSettingsAccess(SettingsPlaces places = CurrentSettingsPlaces());

  std::string SettingsFolder() override;
  char PathSeparator() override;
  void GetPrivateProfileString(const std::string& section, const std::string& key,
                               std::span<char> buffer, const std::string& path) override;
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override;

 private:
  SettingsPlaces places_;
};

}  // namespace tavrik
