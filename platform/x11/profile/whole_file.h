// Whole-file reading and crash-safe replacement, for a settings file that must never be left
// half written or lost.
#pragma once

#include <optional>
#include <string>

namespace tavrik {

// The file's bytes; "" when it does not exist; nothing when it exists but cannot be read, so
// that a caller never mistakes an unreadable file for an empty one and overwrites it.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Puts contents at path through a new file in the same folder that is flushed to disk and
// then renamed over the old one: the old file stays whole until the new one is complete. An
// existing file's permission bits (and, where allowed, owner) carry over. False on failure,
// with the old file untouched and no temporary left behind.
bool ReplaceWholeFile(const std::string& path, const std::string& contents);

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace tavrik
