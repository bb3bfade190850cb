// The shared settings table, and the path cases, against Windows' own GetPrivateProfileStringA
// and WritePrivateProfileStringA: ini_probe.exe runs ReadIni and WriteIni under Wine on real
// files in temporary folders. Values read are compared, not file bytes, since Wine's writer
// lays out the whole file anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "unit/ini_cases.h"
#include "unit/temp_folder.h"

extern char** environ;

namespace tavrik::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProbe = TAVRIK_INI_PROBE;
constexpr const char* kWineTimeoutSeconds = "120";    // one probe run, normally a second
constexpr const char* kPrefixTimeoutSeconds = "600";  // a first wineboot, normally 20 s

std::string PrefixFolder();

// Runs argv, a Wine program, (under `timeout`, so a hung Wine cannot hang the test) with stdin
// and stdout redirected to files; the exit status, or -1 when it could not be started.
// Without TMPDIR, as scripts/wine-prefix says: its server's folder is in the prefix.
int RunProgram(std::vector<std::string> argv, const std::string& in, const std::string& out,
               const char* seconds) {
  argv.insert(argv.begin(), {"timeout", seconds, "env", "-u", "TMPDIR"});
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A prefix of these tests' own, whatever WINEPREFIX says: the watch's end-to-end tests stop
// their prefix's wineserver between cases, which would end a probe running in it, and the
// drive letters made here stay out of theirs.
std::string PrefixFolder() { return TAVRIK_WINE_PREFIX; }

// Cases run as separate processes, often several at once; a wineserver that ends when its
// last client goes can be shutting down just as the next case's probe connects ("recvmsg:
// Connection reset by peer"). One that stays 30 s past its last client spans the gaps, and
// starting it again while one runs is a no-op.
void KeepWineserverBetweenCases() {
  RunProgram({"wineserver", "-p30"}, "/dev/null", "/dev/null", kPrefixTimeoutSeconds);
}

// Environment for every Wine run: a quiet console program that needs no display. The prefix
// is made once by scripts/wine-prefix, under its lock, so that later runs (and parallel tests)
// only wait on that.
bool PrepareWine(const std::string& prefix) {
  ::setenv("WINEPREFIX", prefix.c_str(), 1);
  ::setenv("TAVRIK_WINEPREFIX", prefix.c_str(), 1);
  ::setenv("WINEDEBUG", "-all", 1);
  ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  ::unsetenv("DISPLAY");
  if (RunProgram({TAVRIK_WINE_PREFIX_SCRIPT}, "/dev/null", "/dev/null", kPrefixTimeoutSeconds) !=
      0) {
    return false;
  }
  KeepWineserverBetweenCases();
  return true;
}

// The answers of one probe run: one per read or path command, brackets and CR removed.
std::vector<std::string> Answers(const std::string& output) {
  std::vector<std::string> answers;
  std::size_t pos = 0;
  while (pos < output.size()) {
    std::size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      answers.push_back(line.substr(1, line.size() - 2));
    }
    pos = end + 1;
  }
  return answers;
}

class WineIni : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kProbe)) {
      GTEST_SKIP() << "no " << kProbe << ": build the Windows preset first "
                   << "(cmake --preset windows && cmake --build --preset windows), or set "
                   << "TAVRIK_WINDOWS_BUILD_DIR";
    }
    ASSERT_FALSE(folder.path().empty());
    ASSERT_TRUE(PrepareWine(PrefixFolder()))
        << "could not create the Wine prefix " << PrefixFolder();
  }

  // Copies the probe into the folder under the given name, for running by `wine exe`.
  std::string InstallProbe(const std::string& name) {
    const std::string exe = folder / name;
    fs::copy_file(kProbe, exe, fs::copy_options::overwrite_existing);
    return exe;
  }

  // One run of the probe: a fresh process, so nothing is left in Wine's profile cache.
  std::vector<std::string> Probe(const std::string& exe, const std::string& commands) {
    const std::string in = folder / "commands.txt";
    const std::string out = folder / "answers.txt";
    WriteFile(in, commands);
    const int status = RunProgram({"wine", exe}, in, out, kWineTimeoutSeconds);
    EXPECT_EQ(status, 0) << "wine " << exe << " failed on:\n" << commands;
    fs::remove(in);
    const std::string answers = ReadFile(out).value_or("");
    fs::remove(out);
    return Answers(answers);
  }

  TempFolder folder;
};

std::string WriteCommands(const std::vector<IniWrite>& writes) {
  std::string commands;
  for (const IniWrite& w : writes)
    commands += "write\t" + w.section + "\t" + w.key + "\t" + w.value + "\n";
  return commands;
}

std::string ReadCommands(const std::vector<IniRead>& reads) {
  std::string commands;
  for (const IniRead& r : reads) commands += "read\t" + r.section + "\t" + r.key + "\n";
  return commands;
}

class WineIniTable : public WineIni, public ::testing::WithParamInterface<IniCase> {};

TEST_P(WineIniTable, ReadsBackWhatBothImplementationsAgreeOn) {
  const IniCase& ini = GetParam();
  const std::string exe = InstallProbe("ini_probe.exe");
  if (ini.file) WriteFile(folder / "Tavrik.ini", *ini.file);
  if (!ini.writes.empty()) Probe(exe, WriteCommands(ini.writes));
  const std::vector<std::string> answers = Probe(exe, ReadCommands(ini.reads));
  ASSERT_EQ(answers.size(), ini.reads.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i], ini.reads[i].expected)
        << "[" << ini.reads[i].section << "] " << ini.reads[i].key;
  }
}

INSTANTIATE_TEST_SUITE_P(Shared, WineIniTable, ::testing::ValuesIn(IniCases()),
                         [](const auto& info) { return info.param.name; });

// The folder as Wine's Z: drive, which maps the whole Unix tree, shows it.
std::string ZDrivePath(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

TEST_F(WineIni, SettingsFileLiesBesideTheExecutable) {
  const std::string exe = InstallProbe("ini_probe.exe");
  EXPECT_EQ(Probe(exe, "path\n"), std::vector<std::string>{ZDrivePath(folder / "Tavrik.ini")});
}

TEST_F(WineIni, RenamedExecutableKeepsTavrikIni) {
  const std::string exe = InstallProbe("My Clock.exe");
  Probe(exe, "write\tWATCH\tCOLOR\t2\n");
  EXPECT_TRUE(fs::exists(folder / "Tavrik.ini"));
  EXPECT_FALSE(fs::exists(folder / "My Clock.ini"));
  EXPECT_EQ(Probe(exe, "path\nread\tWATCH\tCOLOR\n"),
            (std::vector<std::string>{ZDrivePath(folder / "Tavrik.ini"), "2"}));
}

// A drive letter of the prefix mapped onto a folder for the length of a test; the first free
// letter from T on, taken atomically so that parallel tests never share one.
class DriveLetter {
 public:
  explicit DriveLetter(const std::string& target) {
    for (char letter = 't'; letter <= 'y' && path_.empty(); ++letter) {
      const std::string link = PrefixFolder() + "/dosdevices/" + letter + ":";
      if (::symlink(target.c_str(), link.c_str()) == 0) {
        path_ = link;
        letter_ = static_cast<char>(letter - 'a' + 'A');
      }
    }
  }
  DriveLetter(const DriveLetter&) = delete;
  DriveLetter& operator=(const DriveLetter&) = delete;
  ~DriveLetter() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  char letter() const { return letter_; }

 private:
  std::string path_;
  char letter_ = 0;
};

TEST_F(WineIni, DriveRootHasOneBackslashBeforeTheName) {
  InstallProbe("ini_probe.exe");
  const DriveLetter drive(folder.path());
  ASSERT_NE(drive.letter(), 0) << "no free drive letter in " << PrefixFolder();
  const std::string root = std::string(1, drive.letter()) + ":\\";
  const std::string exe = root + "ini_probe.exe";
  EXPECT_EQ(Probe(exe, "path\nwrite\tWATCH\tFIX\tTRUE\n"),
            std::vector<std::string>{root + "Tavrik.ini"});
  EXPECT_TRUE(fs::exists(folder / "Tavrik.ini"));
  EXPECT_EQ(Probe(exe, "read\tWATCH\tFIX\n"), std::vector<std::string>{"TRUE"});
}

TEST_F(WineIni, ReadOnlyFolderKeepsTheOldSettingsSilently) {
  const std::string program = folder / "program";
  fs::create_directory(program);
  SmallDisk disk(program, "size=4m");
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  fs::copy_file(kProbe, program + "/ini_probe.exe");
  WriteFile(program + "/Tavrik.ini", kProgramFile);
  ASSERT_TRUE(disk.MakeReadOnly());
  const std::string exe = program + "/ini_probe.exe";
  Probe(exe, "write\tWATCH\tCOLOR\t3\n");
  EXPECT_EQ(ReadFile(program + "/Tavrik.ini"), kProgramFile);
  EXPECT_EQ(Probe(exe, "read\tWATCH\tCOLOR\n"), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace tavrik::testing
