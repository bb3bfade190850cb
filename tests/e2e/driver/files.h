// Files the program under test reads and writes, and temporary folders to hold them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// A fresh folder under the system's temporary one, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The lines of the file that begin with `prefix`, each ended by a newline: what a helper program
// told on its output among whatever its toolkit printed there.
std::string LinesStartingWith(const std::filesystem::path& path, const std::string& prefix);
// The faked clock's file, as libfaketime reads it with FAKETIME_TIMESTAMP_FILE and
// FAKETIME_NO_CACHE: the true time moved by `offset` seconds.
void WriteClockOffset(const std::filesystem::path& file, double offset);

}  // namespace e2e
