// Where Tavrik.ini lives on POSIX systems. A copy that an installer put in place (cmake
// --install or the package) keeps it in the user's configuration folder, whoever runs it.
// A copy the user unpacked or built keeps it beside the executable, as on Windows, whenever
// that works; in a folder the user cannot write it falls back to the configuration folder
// instead of losing every setting.
#pragma once

#include <string>

namespace tavrik {

struct SettingsPlaces {
  std::string executable_folder;  // no trailing '/' except for the root folder
  std::string config_folder;      // $XDG_CONFIG_HOME/tavrik, or ~/.config/tavrik
  bool installed = false;         // put in place by an installer
};

// The installers put this file, relative to the executable's folder, beside the program. A
// file rather than the prefix compiled in, because one build is installed under several
// prefixes (cmake --install --prefix, the package's /usr, a staging DESTDIR).
inline constexpr char kInstalledMarker[] = "../share/tavrik/installed";

// The running executable's folder (from /proc/self/exe) and the user's configuration folder.
SettingsPlaces CurrentSettingsPlaces();

std::string ExecutableFolder();
std::string UserConfigFolder();  // from the environment; "" when no home folder is known
bool IsInstalledCopy(const std::string& executable_folder);

// The configuration folder for an installed copy. Otherwise the executable's folder when it
// is writable or already holds Tavrik.ini, else the configuration folder. With no home folder
// known at all, the executable's folder.
std::string ChooseSettingsFolder(const SettingsPlaces& places);

}  // namespace tavrik
