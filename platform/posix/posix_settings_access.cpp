#include "platform/posix/posix_settings_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/posix/file_lock.h"
#include "platform/posix/whole_file.h"
#include "settings/profile_text.h"

namespace tavrik {
namespace {

using namespace std::chrono_literals;

// Long enough for any other copy's write to end; short enough not to stall the watch when a
// holder hangs. The write then goes ahead without the lock.
constexpr auto kLockPatience = 1s;
constexpr int kMostLinks = 40;  // as the kernel's own limit when it follows links

// A Tavrik.ini that the user made a link to a file elsewhere stays a link: the file it points
// to is the one replaced, and the one made when it is missing. Nothing for a loop of links.
std::optional<std::string> LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return current;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
    const std::string next(target, static_cast<std::size_t>(length));
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  return std::nullopt;
}

}  // namespace

PosixSettingsAccess::PosixSettingsAccess(SettingsPlaces places) : places_(std::move(places)) {}

std::string PosixSettingsAccess::SettingsFolder() { return ChooseSettingsFolder(places_); }

char PosixSettingsAccess::PathSeparator() { return '/'; }

void PosixSettingsAccess::HoldSettingsReading() { holding_ = true; }

void PosixSettingsAccess::ReleaseSettingsReading() {
  holding_ = false;
  held_.reset();
}

std::string PosixSettingsAccess::TextOf(const std::string& path) {
  if (!swept_) {
    swept_ = true;
    if (const auto file = LinkTarget(path)) RemoveStaleTemporaries(*file);
  }
  if (held_ && held_->first == path) return held_->second;
  std::string text = ReadWholeFile(path).value_or("");
  if (holding_) held_.emplace(path, text);
  return text;
}

void PosixSettingsAccess::GetPrivateProfileString(const std::string& section,
                                                  const std::string& key, std::span<char> buffer,
                                                  const std::string& path) {
  if (buffer.empty()) return;
  const std::string value = ProfileLookup(TextOf(path), section, key);
  const std::size_t length = std::min(value.size(), buffer.size() - 1);
  value.copy(buffer.data(), length);
  buffer[length] = '\0';
}

void PosixSettingsAccess::WritePrivateProfileString(const std::string& section,
                                                    const std::string& key,
                                                    const std::string& value,
                                                    const std::string& path) {
  held_.reset();
  if (!MakeFolders(FolderOf(path))) return;
  const std::optional<std::string> file = LinkTarget(path);
  if (!file) return;
  // Another running copy may be writing the same file: each read-modify-write sees the last.
  const FileLock lock(*file, kLockPatience);
  RemoveStaleTemporaries(*file);
  const std::optional<std::string> old_text = ReadWholeFile(*file);
  if (!old_text) return;  // unreadable is not empty: replacing it would lose the settings
  const std::string new_text = ProfileReplace(*old_text, section, key, value);
  if (new_text != *old_text) ReplaceWholeFile(*file, new_text);
}

}  // namespace tavrik
