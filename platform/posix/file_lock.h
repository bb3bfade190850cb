// An advisory lock (flock) that serialises the read-modify-write of a settings file among
// running copies of the program.
#pragma once

#include <chrono>
#include <string>

#include "platform/posix/file_descriptor.h"

namespace tavrik {

class FileLock {
 public:
  // Locks the lock file beside path (".NAME.lock", made when missing), waiting at most
  // `patience` for another holder; a lock that cannot be had, or a folder that allows no lock
  // file, leaves held() false and the caller goes ahead without it.
  FileLock(const std::string& path, std::chrono::milliseconds patience);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() = default;  // closing the descriptor releases the lock

  bool held() const { return held_; }

 private:
  FileDescriptor fd_;
  bool held_ = false;
};

// The lock file's path for a settings file: never the file itself, which is renamed over.
std::string LockFileOf(const std::string& path);

}  // namespace tavrik
