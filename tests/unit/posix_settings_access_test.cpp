// The POSIX settings file on real folders: where it goes, how it is replaced, and that a
// folder or disk that refuses the write never costs the user the settings already there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "platform/posix/posix_settings_access.h"
#include "settings/settings_file.h"
#include "unit/ini_cases.h"
#include "unit/temp_folder.h"

namespace tavrik::testing {
namespace {

namespace fs = std::filesystem;

// Leftovers of an interrupted replacement would show up as extra entries; the lock file that
// writers share stays on purpose.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator promises no order, so a test that expects more than one entry sorts the names
  // first.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != ".Tavrik.ini.lock") names.push_back(name);
  }
  return names;
}

unsigned Mode(const std::string& path) {
  // The zeroed struct makes a failed stat come out as mode 0, which matches none of the modes
  // expected here. The mask drops the file type and keeps the permission bits.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

class PosixSettings : public ::testing::Test {
 protected:
  // The folder must be declared first, since the two paths below are built from it during
  // construction.
  TempFolder temp;
  std::string beside = temp / "program";
  // This folder is deliberately not created, so its existence later shows that a write went there.
  std::string config = temp / "home/.config/tavrik";
  void SetUp() override { fs::create_directories(beside); }
  // Each test calls this itself, after it has put files, links or a mounted disk in place.
  PosixSettingsAccess Access() { return PosixSettingsAccess({beside, config}); }
};

TEST_F(PosixSettings, WritableProgramFolderHoldsTheFile) {
  PosixSettingsAccess access = Access();
  EXPECT_EQ(SettingsPath(access), beside + "/Tavrik.ini");
  WriteIni(access, "WATCH", "COLOR", "2");
  EXPECT_EQ(ReadFile(beside + "/Tavrik.ini"), "[WATCH]\r\nCOLOR=2\r\n");
  EXPECT_FALSE(fs::exists(config));
}

TEST_F(PosixSettings, FolderGivenWithItsSeparatorGetsNoSecond) {
  PosixSettingsAccess access({beside + "/", config});
  EXPECT_EQ(SettingsPath(access), beside + "/Tavrik.ini");
}

TEST_F(PosixSettings, RunningProgramsOwnFolderWithTheFixedName) {
  // The test binary is the running executable here, and it is not called Tavrik.
  PosixSettingsAccess access({ExecutableFolder(), config});
  // The link in /proc names the test binary independently of the code under test. The check on its
  // name makes sure that the expected file name cannot have come from the executable.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  ASSERT_NE(self.filename(), "Tavrik");
  EXPECT_EQ(ExecutableFolder(), self.parent_path().string());
  EXPECT_EQ(SettingsPath(access), self.parent_path().string() + "/Tavrik.ini");
}

TEST_F(PosixSettings, InstalledCopyNeverWritesBesideItselfEvenWhereItCould) {
  // A writable program folder that even holds a Tavrik.ini, as root's /usr/bin might.
  WriteFile(beside + "/Tavrik.ini", kProgramFile);
  // The third value marks the copy as installed. It outweighs both the writable folder and the
  // file already in it, so reading and writing go to the config folder.
  PosixSettingsAccess access({beside, config, true});
  EXPECT_EQ(access.SettingsFolder(), config);
  WriteIni(access, "WATCH", "COLOR", "3");
  EXPECT_EQ(ReadFile(config + "/Tavrik.ini"), "[WATCH]\r\nCOLOR=3\r\n");
  EXPECT_EQ(ReadFile(beside + "/Tavrik.ini"), kProgramFile);
}

TEST_F(PosixSettings, InstalledCopyIsKnownByTheMarkerBesideItsPrefix) {
  const std::string prefix = temp / "prefix";
  fs::create_directories(prefix + "/bin");
  // The marker is looked for at ../share/tavrik/installed as seen from the program's folder. The
  // first check runs before it exists, and an empty file is enough afterwards.
  EXPECT_FALSE(IsInstalledCopy(prefix + "/bin"));
  fs::create_directories(prefix + "/share/tavrik");
  WriteFile(prefix + "/share/tavrik/installed", "");
  EXPECT_TRUE(IsInstalledCopy(prefix + "/bin"));
  EXPECT_FALSE(IsInstalledCopy(beside));
}

TEST_F(PosixSettings, ReadOnlyProgramFolderFallsBackToTheConfigFolder) {
  // A read-only mount is used because permission bits would not stop root, and mounting needs
  // root.
  SmallDisk disk(beside, "size=64k");
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  ASSERT_TRUE(disk.MakeReadOnly());
  PosixSettingsAccess access = Access();
  EXPECT_EQ(access.SettingsFolder(), config);
  WriteIni(access, "WATCH", "FIX", "TRUE");  // creates the missing folders on the way
  EXPECT_EQ(ReadFile(config + "/Tavrik.ini"), "[WATCH]\r\nFIX=TRUE\r\n");
  // The missing config folder is created for its owner alone.
  EXPECT_EQ(Mode(config), 0700u);
  EXPECT_EQ(ReadIni(access, "WATCH", "FIX"), "TRUE");
}

TEST_F(PosixSettings, ReadOnlyProgramFolderWithAFileKeepsUsingIt) {
  SmallDisk disk(beside, "size=64k");
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  // The file has to be written before the disk turns read-only. Its presence is what keeps the
  // program folder chosen here, where the test above falls back to the config folder.
  WriteFile(beside + "/Tavrik.ini", kProgramFile);
  ASSERT_TRUE(disk.MakeReadOnly());
  PosixSettingsAccess access = Access();
  EXPECT_EQ(access.SettingsFolder(), beside);
  WriteIni(access, "WATCH", "COLOR", "3");  // refused by the disk, silently
  EXPECT_EQ(ReadFile(beside + "/Tavrik.ini"), kProgramFile);
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "1");
  EXPECT_FALSE(fs::exists(config));
}

TEST_F(PosixSettings, FullDiskKeepsTheOldFileWhole) {
  SmallDisk disk(beside, "size=16k");
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  WriteFile(beside + "/Tavrik.ini", kProgramFile);
  // The settings go in first and the filler then takes the rest of the 16k, so a replacement with
  // an 8192-character value finds no room.
  WriteFile(beside + "/filler", std::string(64 * 1024, 'f'));  // cut short where the disk ends
  PosixSettingsAccess access = Access();
  WriteIni(access, "LOCATION", "X", std::string(8192, '7'));
  EXPECT_EQ(ReadFile(beside + "/Tavrik.ini"), kProgramFile);
  EXPECT_EQ(ReadIni(access, "LOCATION", "X"), "735");
  // No temporary may remain from the failed attempt, or it would appear as a third entry.
  const std::vector<std::string> expected{"Tavrik.ini", "filler"};
  std::vector<std::string> entries = Entries(beside);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
}

TEST_F(PosixSettings, SettingsFileThatIsAFolderIsNeitherReadNorReplaced) {
  fs::create_directory(beside + "/Tavrik.ini");
  // The file inside shows that the folder's contents survive too, not just its name.
  WriteFile(beside + "/Tavrik.ini/keep", "x");
  PosixSettingsAccess access = Access();
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "");
  WriteIni(access, "WATCH", "COLOR", "1");
  EXPECT_TRUE(fs::is_directory(beside + "/Tavrik.ini"));
  EXPECT_EQ(ReadFile(beside + "/Tavrik.ini/keep"), "x");
  EXPECT_EQ(Entries(beside), std::vector<std::string>{"Tavrik.ini"});
}

TEST_F(PosixSettings, ReplacementKeepsPermissionBits) {
  const std::string file = beside + "/Tavrik.ini";
  WriteFile(file, kProgramFile);
  ::chmod(file.c_str(), 0640);
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "COLOR", "2");
  EXPECT_EQ(Mode(file), 0640u);
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "2");
  EXPECT_EQ(Entries(beside), std::vector<std::string>{"Tavrik.ini"});
}

TEST_F(PosixSettings, NewFileGetsTheUsersUmask) {
  // A new file starts from 0666, and 027 takes away group write and all access for others, leaving
  // 0640. The mask belongs to the whole process, so it is put back before the check.
  const mode_t old_mask = ::umask(027);
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "COLOR", "2");
  ::umask(old_mask);
  EXPECT_EQ(Mode(beside + "/Tavrik.ini"), 0640u);
}

TEST_F(PosixSettings, LinkedSettingsFileStaysALink) {
  const std::string target = temp / "shared.ini";
  WriteFile(target, kProgramFile);
  fs::create_symlink(target, beside + "/Tavrik.ini");
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "FIX", "TRUE");
  // Renaming a new file over the link would replace the link itself, so the write has to land on
  // the target.
  EXPECT_TRUE(fs::is_symlink(beside + "/Tavrik.ini"));
  EXPECT_EQ(ReadIni(access, "WATCH", "FIX"), "TRUE");
  EXPECT_NE(ReadFile(target).value_or("").find("FIX=TRUE"), std::string::npos);
}

struct BufferCase {
  std::size_t size;
  std::string_view copied;
};

TEST_F(PosixSettings, ProfileCallCopiesAtMostSizeLessOneAndATerminator) {
  WriteFile(beside + "/Tavrik.ini", "[WATCH]\r\nCOLOR=  \"12345\"  \r\n");
  // The value is five characters once its spaces and quotes are dropped, so 6 is the smallest size
  // that holds it with the terminator. Size 5 leaves four characters, and size 1 leaves room for
  // the terminator alone.
  constexpr BufferCase kCases[] = {{8, "12345"}, {6, "12345"}, {5, "1234"}, {2, "1"}, {1, ""}};
  PosixSettingsAccess access = Access();
  for (const BufferCase& c : kCases) {
    // Ten bytes exceed the largest size passed, 8, so the byte just past the span exists and can
    // be checked for its '#'.
    std::array<char, 10> buffer;
    buffer.fill('#');
    access.GetPrivateProfileString("WATCH", "COLOR", std::span(buffer.data(), c.size),
                                   beside + "/Tavrik.ini");
    EXPECT_EQ(std::string_view(buffer.data()), c.copied) << "size " << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "wrote past a buffer of " << c.size;
  }
}

TEST_F(PosixSettings, ConfigFolderFollowsTheEnvironment) {
  struct EnvCase {
    const char* xdg;  // nullptr: unset
    std::string_view home;
    std::string_view folder;
  };
  const EnvCase cases[] = {
      {"/xdg", "/home/u", "/xdg/tavrik"},
      {nullptr, "/home/u", "/home/u/.config/tavrik"},
      {"relative/xdg", "/home/u", "/home/u/.config/tavrik"},  // relative paths are ignored
      {"", "/home/u/", "/home/u/.config/tavrik"},
  };
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* old_xdg_raw = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, since the calls to setenv below may invalidate the pointer from getenv. The
  // optional keeps an unset variable apart from an empty one.
  const std::optional<std::string> old_xdg =
      old_xdg_raw ? std::optional<std::string>(old_xdg_raw) : std::nullopt;
  for (const EnvCase& c : cases) {
    ::setenv("HOME", std::string(c.home).c_str(), 1);
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    // EXPECT rather than ASSERT, so that a failing case still reaches the lines that restore the
    // environment.
    EXPECT_EQ(UserConfigFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
  }
  ::setenv("HOME", old_home.c_str(), 1);
  if (old_xdg)
    ::setenv("XDG_CONFIG_HOME", old_xdg->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tavrik::testing
