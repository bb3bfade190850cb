#include "driver/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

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

// A program's way into the system root, worked out before fork: the child may make only system
// calls between fork and exec.
struct RootEntry {
  std::string root;
  int mount_namespace;  // the root's, which every program in it shares
  std::string folder;   // where the program starts
};

// The folders shared with the programs in the root, each at its own path there: the devices
// (/dev/shm and /dev/pts with them), the processes, the kernel's view of the hardware, the
// sockets and files of X, the rigs' folders, and the program under test with its tests.
std::vector<std::string> SharedFolders() {
  std::vector<std::string> folders{"/dev", "/proc", "/sys", "/tmp"};
  const std::string temporary = std::filesystem::temp_directory_path().string();
  for (const std::string& folder : {temporary, std::string(TAVRIK_PROJECT_SOURCE_DIR),
                                    std::string(TAVRIK_PROJECT_BINARY_DIR)}) {
    const std::string path = std::filesystem::weakly_canonical(folder).string();
    bool inside_one = false;
    for (const std::string& shared : folders) {
      inside_one = inside_one || path == shared || path.starts_with(shared + "/");
    }
    if (!inside_one) folders.push_back(path);
  }
  return folders;
}

// In the holder: a mount namespace of its own, whose mounts neither reach this machine's nor
// come from it, the root bound onto itself (so that "/" is a mount there too, which a program
// making a namespace of its own, unshare --propagation, needs) and the shared folders bound in.
bool MakeRootNamespace(const std::string& root,
                       const std::vector<std::pair<std::string, std::string>>& binds) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  for (const auto& [folder, place] : binds) {
    if (mount(folder.c_str(), place.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  }
  return true;
}

// The programs in the root share one mount namespace, as the programs of one machine do: KWin
// knows a client by the path of its executable as its own view of the files names it
// (/proc/PID/exe), which in a namespace of the client's own is another path than the one a
// desktop entry names. A child of this process that does nothing else holds it, and ends with
// this process. Returns the namespace's descriptor, or -1 when it cannot be made.
int RootMountNamespace() {
  static pid_t holder = -1;
  static int descriptor = -1;
  if (holder > 0 && waitpid(holder, nullptr, WNOHANG) == 0) return descriptor;
  if (descriptor >= 0) close(descriptor);
  holder = -1;
  descriptor = -1;
  std::vector<std::pair<std::string, std::string>> binds;
  for (const std::string& folder : SharedFolders()) {
    const std::string place = SystemRoot() + folder;
    std::filesystem::create_directories(place);
    binds.emplace_back(folder, place);
  }
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(ready[0]);
    close(ready[1]);
    return -1;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    setpgid(0, 0);  // out of reach of the signals to this process's group
    // Holding none of this process's files, sockets and pipes open after it closes them.
    const int quiet = open("/dev/null", O_RDWR);
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(quiet, standard);
    if (ready[1] > STDERR_FILENO + 1) close_range(STDERR_FILENO + 1, ready[1] - 1, 0);
    close_range(ready[1] + 1, ~0U, 0);
    const char made = MakeRootNamespace(SystemRoot(), binds) ? '1' : '0';
    [[maybe_unused]] const ssize_t written = write(ready[1], &made, 1);
    close(ready[1]);
    for (;;) pause();
  }
  close(ready[1]);
  char made = '0';
  const bool told = read(ready[0], &made, 1) == 1;
  close(ready[0]);
  if (told && made == '1') {
    const std::string path = "/proc/" + std::to_string(pid) + "/ns/mnt";
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (descriptor < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  holder = pid;
  return descriptor;
}

std::optional<RootEntry> EntryIntoSystemRoot(const ProgramSpec& spec) {
  if (SystemRoot().empty()) return std::nullopt;
  if (const std::string why = SystemRootMissing(); !why.empty()) throw std::runtime_error(why);
  const int mount_namespace = RootMountNamespace();
  if (mount_namespace < 0) {
    throw std::runtime_error("cannot make the mount namespace of the system root " + SystemRoot());
  }
  // Where it starts here, which is where it starts there.
  const std::string folder = spec.working_folder.empty()
                                 ? std::filesystem::current_path().string()
                                 : std::filesystem::absolute(spec.working_folder).string();
  return RootEntry{SystemRoot(), mount_namespace, folder};
}

// In the forked child: into the root's mount namespace, and the root made its own.
bool EnterSystemRoot(const RootEntry& entry) {
  if (setns(entry.mount_namespace, CLONE_NEWNS) != 0) return false;
  return chroot(entry.root.c_str()) == 0 && chdir(entry.folder.c_str()) == 0;
}

}  // namespace

const std::string& SystemRoot() {
  static const std::string root = [] {
    const char* folder = std::getenv("TAVRIK_E2E_SYSTEM_ROOT");
    if (folder == nullptr || *folder == '\0') return std::string();
    return std::filesystem::weakly_canonical(folder).string();
  }();
  return root;
}

std::filesystem::path SystemFile(const std::filesystem::path& path) {
  if (SystemRoot().empty()) return path;
  return std::filesystem::path(SystemRoot()) / path.relative_path();
}

std::string SystemRootMissing() {
  // scripts/debian-root writes this file last, once the root is whole.
  if (SystemRoot().empty() || std::filesystem::exists(SystemFile("/.tavrik-root"))) return "";
  return "no system root made at " + SystemRoot() +
         " (TAVRIK_E2E_SYSTEM_ROOT); scripts/debian-root makes one";
}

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
  const std::optional<RootEntry> root_entry = EntryIntoSystemRoot(spec);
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
  if (root_entry && !EnterSystemRoot(*root_entry)) {
    constexpr char kWhy[] = "cannot enter the system root TAVRIK_E2E_SYSTEM_ROOT names\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kWhy, sizeof kWhy - 1);
    _exit(125);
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

std::string ChildProcess::HowItEnded() const {
  if (pid_ > 0 || status_ < 0) return "running";
  if (WIFSIGNALED(status_)) return "signal " + std::to_string(WTERMSIG(status_));
  return "exit " + std::to_string(WEXITSTATUS(status_));
}

void ChildProcess::StopWithItsGroup() {
  const pid_t group = pid_;
  Stop();
  if (group <= 0) return;
  auto group_gone = [group] { return kill(-group, 0) != 0; };
  if (group_gone()) return;
  kill(-group, SIGTERM);
  if (!WaitUntil(group_gone, std::chrono::milliseconds(5000))) kill(-group, SIGKILL);
}

}  // namespace e2e
