// Whole-file reading and crash-safe replacement, for a settings file that must never be left
// half written or lost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tavrik {

// Far above any settings file of ours (they hold a few dozen bytes); anything larger is not one.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{1} << 20;

// The file's bytes; "" when it does not exist; nothing when it exists but cannot be read, so
// that a caller never mistakes an unreadable file for an empty one and overwrites it. Only a
// regular file of at most kLargestSettingsFile bytes is read: a pipe, a device, a socket or a
// folder is never opened in a way that could block, and counts as unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Puts contents at path through a new file in the same folder that is flushed to disk and
// then renamed over the old one: the old file stays whole until the new one is complete. An
// existing file's permission bits (and, where allowed, owner) carry over. False on failure,
// with the old file untouched and no temporary left behind. A request to end the program
// (SIGTERM, SIGINT, SIGHUP) waits until the replacement is over.
bool ReplaceWholeFile(const std::string& path, const std::string& contents);

// Removes the temporary files that ReplaceWholeFile of a writer now gone left beside path
// (killed halfway); those of a running writer stay.
void RemoveStaleTemporaries(const std::string& path);

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string NameOf(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace tavrik
