// The settings file on systems without the Win32 profile functions: the same file format and
// the same guarantees, so a Tavrik.ini moves between Windows and here unchanged.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/posix/settings_folder.h"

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
  void HoldSettingsReading() override;
  void ReleaseSettingsReading() override;

 private:
  std::string TextOf(const std::string& path);

  SettingsPlaces places_;
  bool holding_ = false;
  // The one reading served while holding: the file's path and text.
  std::optional<std::pair<std::string, std::string>> held_;
  bool swept_ = false;  // the leftovers of earlier runs are gone
};

}  // namespace tavrik
