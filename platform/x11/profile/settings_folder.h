// Where Tavrik.ini lives on POSIX systems. Beside the executable, as on Windows, whenever that
// works (a portable copy in a user's folder); an installed program in a folder the user cannot
// write falls back to the user's configuration folder instead of losing every setting.
#pragma once

#include <string>

namespace tavrik {

struct SettingsPlaces {
  std::string executable_folder;  // no trailing '/' except for the root folder
  std::string config_folder;      // $XDG_CONFIG_HOME/tavrik, or ~/.config/tavrik
};

// The running executable's folder (from /proc/self/exe) and the user's configuration folder.
SettingsPlaces CurrentSettingsPlaces();

std::string ExecutableFolder();
std::string UserConfigFolder();  // from the environment; "" when no home folder is known

// The executable's folder when it is writable or already holds Tavrik.ini, else the
// configuration folder.
std::string ChooseSettingsFolder(const SettingsPlaces& places);

}  // namespace tavrik
