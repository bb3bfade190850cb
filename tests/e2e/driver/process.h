// A child program started with extra environment in a chosen folder, and stopped cleanly.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The system the programs started here run on: "" for this machine's own, else the folder of
// a Debian root of another release (TAVRIK_E2E_SYSTEM_ROOT), in which the programs run in one
// mount namespace, this test program's own, that shares this machine's /dev, /proc, /sys, /tmp,
// TMPDIR and the project's source and build trees at their own paths. Its pid, its sockets and the files
// it writes are then the same as a program's started on this machine.
const std::string& SystemRoot();
// A file of that system as seen from here: to check that a program is there, or to copy it.
std::filesystem::path SystemFile(const std::filesystem::path& path);
// Why the programs cannot run on that system, for a skip message: "" when they can, else that
// the root is named but not made (scripts/debian-root makes it, where it can).
std::string SystemRootMissing();

struct ProgramSpec {
  std::vector<std::string> argv;           // argv[0] is the path of the executable
  std::map<std::string, std::string> env;  // added to (or replacing in) the test's own
  std::string working_folder;              // "" keeps the test's
  std::string output_file;                 // "" discards stdout and stderr
};

class ChildProcess {
 public:
  ChildProcess() = default;
  explicit ChildProcess(const ProgramSpec& spec) { Start(spec); }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Start(const ProgramSpec& spec);
  bool Running();
  // SIGTERM, then SIGKILL if it has not gone within a few seconds; returns the exit status.
  int Stop();
  // The signal to the program alone, not to what it started.
  void Signal(int signal);
  // Waits for the program to end by itself; false if it is still running at the deadline.
  bool WaitForExit(int& status, int timeout_ms);
  pid_t pid() const { return pid_; }
  // How the program ended, once it has: "exit 3" or "signal 11" ("running" before).
  std::string HowItEnded() const;
  // Stop, then whatever the program started in its group, which may outlive it a moment:
  // ended too before this returns, by SIGTERM and at last SIGKILL.
  void StopWithItsGroup();

 private:
  void Reaped(int status);

  pid_t pid_ = -1;
  int status_ = -1;
  bool fakes_time_ = false;  // started with libfaketime preloaded
};

}  // namespace e2e
