#include "platform/posix/settings_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace tavrik {
namespace {

constexpr std::string_view kFileName = "Tavrik.ini";
constexpr std::string_view kOwnFolder = "tavrik";

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool IsWritableFolder(const std::string& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return ".";
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string UserConfigFolder() {
  // The base directory specification ignores relative paths in XDG_CONFIG_HOME.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return Join(config, kOwnFolder);
  const std::string home = HomeFolder();
  if (home.empty()) return "";
  return Join(Join(home, ".config"), kOwnFolder);
}

bool IsInstalledCopy(const std::string& executable_folder) {
  return Exists(Join(executable_folder, kInstalledMarker));
}

SettingsPlaces CurrentSettingsPlaces() {
  const std::string executable_folder = ExecutableFolder();
  return {executable_folder, UserConfigFolder(), IsInstalledCopy(executable_folder)};
}

std::string ChooseSettingsFolder(const SettingsPlaces& places) {
  const std::string& beside = places.executable_folder;
  if (places.config_folder.empty()) return beside;
  if (places.installed) return places.config_folder;
  if (IsWritableFolder(beside) || Exists(Join(beside, kFileName))) return beside;
  return places.config_folder;
}

}  // namespace tavrik
