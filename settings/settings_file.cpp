#include "settings/settings_file.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace tavrik {
namespace {

constexpr std::size_t kBufferChars = 512;
// One less than the buffer, so the profile call can never write past it, terminator included.
constexpr std::size_t kProfileBufferSize = 511;

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string SettingsPath(SettingsAccess& access) {
  std::string path = access.SettingsFolder();
  const char separator = access.PathSeparator();
  if (path.empty() || path.back() != separator) path += separator;
  path += "Tavrik";
  path += ".ini";
  return path;
}

std::string ReadIni(SettingsAccess& access, const std::string& section, const std::string& key) {
  const std::string path = SettingsPath(access);
  std::string buffer(kBufferChars, ' ');
  access.GetPrivateProfileString(section, key, std::span<char>(buffer.data(), kProfileBufferSize),
                                 path);
  // A call that wrote no terminator has not given a usable value.
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  if (end == buffer.end()) return {};
  const std::string_view value(buffer.data(), static_cast<std::size_t>(end - buffer.begin()));
  return std::string(TrimSpaces(value));
}

void WriteIni(SettingsAccess& access, const std::string& section, const std::string& key,
              const std::string& value) {
  access.WritePrivateProfileString(section, key, value, SettingsPath(access));
}

}  // namespace tavrik
