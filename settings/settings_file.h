// ReadIni and WriteIni: the program's only way to its settings file, Tavrik.ini beside the
// executable. Nothing is cached outside a OneSettingsReading; every call finds the file anew
// through the platform.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavrik {

// The folder of the executable, a separator unless it already ends in one (a drive root), and
// the fixed name "Tavrik.ini": renaming the executable does not rename its settings.
std::string SettingsPath(SettingsAccess& access);

// The value of key in section, without spaces at either end; "" when the file, the section or
// the key is missing. At most 510 bytes of the stored value are seen.
std::string ReadIni(SettingsAccess& access, const std::string& section, const std::string& key);

// Stores value under key in section, creating file and section when needed. A failed write is
// not reported: the setting simply keeps its old value in the file.
void WriteIni(SettingsAccess& access, const std::string& section, const std::string& key,
              const std::string& value);

// While one lives, the ReadIni calls all see one reading of the file: a sequence of reads
// (the startup sequence) gets one consistent state, and the file is read once.
class OneSettingsReading {
 public:
  explicit OneSettingsReading(SettingsAccess& access) : access_(access) {
    access_.HoldSettingsReading();
  }
  OneSettingsReading(const OneSettingsReading&) = delete;
  OneSettingsReading& operator=(const OneSettingsReading&) = delete;
  ~OneSettingsReading() { access_.ReleaseSettingsReading(); }

 private:
  SettingsAccess& access_;
};

}  // namespace tavrik
