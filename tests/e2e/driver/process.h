// A child program started with extra environment in a chosen folder, and stopped cleanly.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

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

 private:
  void Reaped(int status);

  pid_t pid_ = -1;
  int status_ = -1;
  bool fakes_time_ = false;  // started with libfaketime preloaded
};

}  // namespace e2e
