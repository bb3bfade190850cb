#include "platform/x11/profile/posix_settings_access.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include "platform/x11/profile/whole_file.h"
#include "settings/profile_text.h"

namespace tavrik {
namespace {

// A Tavrik.ini that the user made a link to a file elsewhere stays a link: the file it points
// to is the one replaced.
std::string LinkTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr),
                                                           &std::free);
  return target ? std::string(target.get()) : path;
}

}  // namespace

PosixSettingsAccess::PosixSettingsAccess(SettingsPlaces places) : places_(std::move(places)) {}

std::string PosixSettingsAccess::SettingsFolder() { return ChooseSettingsFolder(places_); }

char PosixSettingsAccess::PathSeparator() { return '/'; }

void PosixSettingsAccess::GetPrivateProfileString(const std::string& section,
                                                  const std::string& key, std::span<char> buffer,
                                                  const std::string& path) {
  if (buffer.empty()) return;
  const std::string value = ProfileLookup(ReadWholeFile(path).value_or(""), section, key);
  const std::size_t length = std::min(value.size(), buffer.size() - 1);
  value.copy(buffer.data(), length);
  buffer[length] = '\0';
}

void PosixSettingsAccess::WritePrivateProfileString(const std::string& section,
                                                    const std::string& key,
                                                    const std::string& value,
                                                    const std::string& path) {
  const std::string file = LinkTarget(path);
  if (!MakeFolders(FolderOf(file))) return;
  const std::optional<std::string> old_text = ReadWholeFile(file);
  if (!old_text) return;  // unreadable is not empty: replacing it would lose the settings
  const std::string new_text = ProfileReplace(*old_text, section, key, value);
  if (new_text != *old_text) ReplaceWholeFile(file, new_text);
}

}  // namespace tavrik
