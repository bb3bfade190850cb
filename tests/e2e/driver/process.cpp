#include "driver/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

#include "driver/wait.h"

namespace e2e {
namespace {

// libfaketime keeps its clock in shared memory named by the pid of the process that made it,
// which removes it only when it exits normally; a program stopped by a signal leaves it in
// /dev/shm. Its children share it, so the one started here is the one that made it.
void RemoveFakedClockFiles(pid_t pid) {
  std::error_code ignored;
  const std::string id = std::to_string(pid);
  std::filesystem::remove("/dev/shm/faketime_shm_" + id, ignored);
  std::filesystem::remove("/dev/shm/sem.faketime_sem_" + id, ignored);
}

// In its environment, or handed to env(1) on its command line.
bool PreloadsFaketime(const ProgramSpec& spec) {
  const auto preload = spec.env.find("LD_PRELOAD");
  if (preload != spec.env.end() && preload->second.find("faketime") != std::string::npos) {
    return true;
  }
  for (const std::string& argument : spec.argv) {
    if (argument.starts_with("LD_PRELOAD=") && argument.find("faketime") != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ChildProcess::Start(const ProgramSpec& spec) {
  if (spec.argv.empty()) throw std::invalid_argument("no program given");
  std::vector<char*> argv;
  for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Built before fork: the child may do only async-signal-safe work until exec.
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!spec.env.contains(entry.substr(0, entry.find('=')))) env_text.push_back(entry);
  }
  for (const auto& [name, value] : spec.env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  fakes_time_ = PreloadsFaketime(spec);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ > 0) return;
  setpgid(0, 0);  // its own group, so Stop reaches whatever it starts
  if (!spec.working_folder.empty() && chdir(spec.working_folder.c_str()) != 0) _exit(126);
  const char* out = spec.output_file.empty() ? "/dev/null" : spec.output_file.c_str();
  const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    Reaped(status);
    return false;
  }
  return true;
}

void ChildProcess::Reaped(int status) {
  if (fakes_time_) RemoveFakedClockFiles(pid_);
  status_ = status;
  pid_ = -1;
}

bool ChildProcess::WaitForExit(int& status, int timeout_ms) {
  const bool ended = WaitUntil([&] { return !Running(); }, std::chrono::milliseconds(timeout_ms));
  status = status_;
  return ended;
}

void ChildProcess::Signal(int signal) {
  if (Running()) kill(pid_, signal);
}

int ChildProcess::Stop() {
  if (!Running()) return status_;
  kill(-pid_, SIGTERM);
  int status = 0;
  if (!WaitForExit(status, 5000)) {
    kill(-pid_, SIGKILL);
    WaitForExit(status, 5000);
  }
  return status_;
}

}  // namespace e2e
