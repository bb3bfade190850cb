// The POSIX settings file against what a hostile or unlucky desktop does to it: writers killed
// halfway, two watches writing at once, and names that are no plain file. Writers run as
// child processes, so that killing one is real.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "platform/posix/posix_settings_access.h"
#include "settings/settings_file.h"
#include "unit/ini_cases.h"
#include "unit/temp_folder.h"

namespace tavrik::testing {
namespace {

namespace fs = std::filesystem;

// A child process that runs the body and ends; stopped with a signal or waited for.
class Writer {
 public:
  // The child works on a copy of the parent's memory, so what the body changes there is not seen
  // by the test. Results come back through files or the exit status: 0 for a normal end, 2 for an
  // exception.
  explicit Writer(const std::function<void()>& body) : pid_(::fork()) {
    if (pid_ == 0) {
      // Nothing of the child may reach the test framework that it was forked from.
      try {
        // Both ways out of the body use _exit, which skips destructors and exit handlers.
        // Otherwise the child's copy of the fixture could delete the temporary folder that the
        // parent still uses.
        body();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
  }
  ~Writer() {
    // A positive id means the child has not been reaped yet. It is killed first, because waiting
    // for a writer that loops forever would never end.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // True when it ended by itself within the (generous) time.
  bool EndsWithin(std::chrono::seconds limit) {
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG returns 0 at once while the child runs, so the loop can poll every 5 ms and still
      // notice the deadline.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once reaped, the id may be given to another process. Clearing it keeps the destructor
        // from signalling a stranger.
        pid_ = -1;
        // Death by a signal counts as failure, as does any exit status other than 0.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child is still running at this point and stays so until the destructor kills it.
    return false;
  }
  void Wait() {
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

class SettingsHazards : public ::testing::Test {
 protected:
  TempFolder temp;
  std::string folder = temp / "program";
  std::string ini = folder + "/Tavrik.ini";
  void SetUp() override { fs::create_directories(folder); }
  PosixSettingsAccess Access() { return PosixSettingsAccess({folder, temp / "config"}); }

  // Leftovers of interrupted replacements of the settings file.
  int Temporaries() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // Each match adds 1. The lock file begins the same way but does not end in .tmp, so it is
      // not counted.
      count += name.starts_with(".Tavrik.ini.") && name.ends_with(".tmp");
    }
    return count;
  }
  // Writes alternate values of one key until stopped.
  void WriteForever() {
    PosixSettingsAccess access = Access();
    // This never returns, so it belongs in a Writer that gets a signal. Even rounds write 12345
    // and odd ones 735, which leaves just two complete texts that the file may hold.
    for (int i = 0;; ++i) WriteIni(access, "LOCATION", "X", i % 2 ? "735" : "12345");
  }
};

bool IsOldOrNewFile(const std::optional<std::string>& text) {
  // The first text has X=735, the second X=12345. A missing file is an empty optional and equals
  // neither, so it fails like a half-written one.
  return text == kProgramFile ||
         text == "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=12345\r\nY=600\r\n";
}

TEST_F(SettingsHazards, KilledWritersLeaveAtMostOneTemporaryAndTheNextWriteRemovesIt) {
  WriteFile(ini, kProgramFile);
  // The fixed seed repeats the same delays in each run, though where in a write the signal lands
  // still depends on scheduling.
  std::mt19937 random(20041);
  std::uniform_int_distribution<int> microseconds(10, 10000);
  for (int trial = 0; trial < 150; ++trial) {
    Writer writer([&] { WriteForever(); });
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    // SIGKILL cannot be caught, so the writer gets no chance to tidy up, and one temporary may
    // stay behind.
    writer.Signal(SIGKILL);
    // The child must be gone before the folder is examined, or it might still be changing it.
    writer.Wait();
    ASSERT_TRUE(IsOldOrNewFile(ReadFile(ini))) << "trial " << trial;
    // The bound holds across 150 kills because later writers clear away what earlier ones left;
    // without that the leftovers would pile up.
    ASSERT_LE(Temporaries(), 1) << "trial " << trial;
  }
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "COLOR", "2");
  EXPECT_EQ(Temporaries(), 0);
}

TEST_F(SettingsHazards, RequestToEndDuringAWriteLeavesNoTemporary) {
  WriteFile(ini, kProgramFile);
  std::mt19937 random(20042);
  std::uniform_int_distribution<int> microseconds(10, 10000);
  // Unlike SIGKILL, these signals can be held back or handled by a process, so the demand is
  // stricter: no temporary at all after any of the 120 runs.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (int trial = 0; trial < 40; ++trial) {
      Writer writer([&] { WriteForever(); });  // with the signals' default action: to end
      std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
      writer.Signal(signal);
      writer.Wait();
      ASSERT_TRUE(IsOldOrNewFile(ReadFile(ini))) << "signal " << signal << " trial " << trial;
      ASSERT_EQ(Temporaries(), 0) << "signal " << signal << " trial " << trial;
    }
  }
}

TEST_F(SettingsHazards, OnlyTemporariesOfWritersThatAreGoneAreRemoved) {
  Writer running([] { ::pause(); });  // its process id stays taken while the test runs
  struct Case {
    std::string name;
    bool kept;
  };
  // The names that go have the form .Tavrik.ini.<process id>-<number>.tmp. 999999999 is above the
  // largest process id Linux hands out. Our own id is in use, so a plain check for a running
  // process would keep that file; it has to be recognised as ours and removed.
  const Case cases[] = {
      {".Tavrik.ini.999999999-0.tmp", false},                           // no such process
      {".Tavrik.ini." + std::to_string(::getpid()) + "-3.tmp", false},  // an earlier run of ours
      {".Tavrik.ini.1-0.tmp", true},                                    // init is running
      {"Tavrik.ini.999999999-0.tmp", true},                             // not our pattern
      {".Tavrik.ini.999999999.tmp", true},
      {".Tavrik.ini.x-0.tmp", true},
      {".Other.ini.999999999-0.tmp", true},
      {".Tavrik.ini.999999999-0.tmp.keep", true},
  };
  // The files must exist before the access object is made and used, since cleaning up can happen
  // at the start as well as on a write.
  for (const Case& c : cases) WriteFile(folder + "/" + c.name, "left over");
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "COLOR", "2");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder + "/" + c.name), c.kept) << c.name;
  EXPECT_EQ(ReadFile(ini), "[WATCH]\r\nCOLOR=2\r\n");
}

TEST_F(SettingsHazards, StartRemovesTheLeftoversOfEarlierRuns) {
  WriteFile(ini, kProgramFile);
  WriteFile(folder + "/.Tavrik.ini.999999999-0.tmp", kProgramFile);
  PosixSettingsAccess access = Access();
  // No write takes place in this test: making the access object and reading one key must be enough
  // to clear the leftover, and the settings file stays as it was.
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "1");
  EXPECT_EQ(Temporaries(), 0);
  EXPECT_EQ(ReadFile(ini), kProgramFile);
}

// A write replaces the whole file, so a writer that read it before the other's replacement would
// put back the other's old value. Reading, changing and replacing must therefore happen as one
// step under the shared lock.
TEST_F(SettingsHazards, TwoWatchesWritingAtOnceKeepEachOthersLastValue) {
  for (int round = 0; round < 3; ++round) {
    WriteFile(ini, kProgramFile);
    auto writes = [&](const char* key) {
      // Made inside the child, so each writer has its own access object, as two separate programs
      // would.
      PosixSettingsAccess access = Access();
      for (int i = 1; i <= 300; ++i) WriteIni(access, "LOCATION", key, std::to_string(i));
    };
    // Both children are started before either is waited for, so that their 300 writes overlap.
    Writer x([&] { writes("X"); });
    Writer y([&] { writes("Y"); });
    ASSERT_TRUE(x.EndsWithin(std::chrono::seconds(120)));
    ASSERT_TRUE(y.EndsWithin(std::chrono::seconds(120)));
    PosixSettingsAccess access = Access();
    EXPECT_EQ(ReadIni(access, "LOCATION", "X"), "300") << "round " << round;
    EXPECT_EQ(ReadIni(access, "LOCATION", "Y"), "300") << "round " << round;
    // Comparing the whole text also shows that the unrelated keys, the order of lines and the
    // single X and Y entries survive 600 replacements.
    EXPECT_EQ(ReadFile(ini), "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=300\r\nY=300\r\n")
        << "round " << round;
  }
}

TEST_F(SettingsHazards, LockThatCannotBeHadDelaysTheWriteButDoesNotStopIt) {
  WriteFile(ini, kProgramFile);
  WriteFile(folder + "/.Tavrik.ini.lock", "");
  const int held = ::open((folder + "/.Tavrik.ini.lock").c_str(), O_RDWR | O_CLOEXEC);
  // A flock lock belongs to the open file description. The writer opens the lock file anew and
  // gets another description, so it is shut out even though it is a child of the process holding
  // the lock.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a hung writer in another process
  Writer writer([&] {
    PosixSettingsAccess access = Access();
    WriteIni(access, "WATCH", "COLOR", "3");
  });
  // The lock is still held here, so the writer can end only by giving up its wait and writing
  // without it.
  EXPECT_TRUE(writer.EndsWithin(std::chrono::seconds(60)));
  ::close(held);
  PosixSettingsAccess access = Access();
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "3");
  EXPECT_EQ(ReadFile(ini), "[WATCH]\r\nCOLOR=3\r\nFIX=FALSE\r\n[LOCATION]\r\nX=735\r\nY=600\r\n");
}

TEST_F(SettingsHazards, DanglingLinkIsWrittenThroughToItsTarget) {
  const std::string target = temp / "elsewhere.ini";
  // The target does not exist yet, so the write has to create it at the far end of the link.
  fs::create_symlink(target, ini);
  PosixSettingsAccess access = Access();
  WriteIni(access, "WATCH", "COLOR", "2");
  EXPECT_TRUE(fs::is_symlink(ini));
  EXPECT_EQ(ReadFile(target), "[WATCH]\r\nCOLOR=2\r\n");
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "2");
  // A relative link, through a second link, ends at the same file.
  fs::remove(ini);
  fs::create_symlink("hop.ini", ini);
  // A relative link is resolved from the folder it lies in, so ../elsewhere.ini leads from the
  // program folder to the same target as before. The same access object is used again, so the link
  // must be followed anew for this write.
  fs::create_symlink("../elsewhere.ini", folder + "/hop.ini");
  WriteIni(access, "WATCH", "FIX", "TRUE");
  EXPECT_TRUE(fs::is_symlink(ini));
  EXPECT_EQ(ReadFile(target), "[WATCH]\r\nCOLOR=2\r\nFIX=TRUE\r\n");
}

// Names that are no plain settings file: each reads as no settings, never blocks, and stays
// exactly what it was after a write.
struct HostileName {
  // This also becomes the test's name, where googletest accepts letters, digits and underscores
  // but no spaces.
  const char* name;
  // Receives the settings file's path and also its folder, where some cases place a second name to
  // link to.
  std::function<void(const std::string& path, const std::string& folder)> make;
};

void MakeSparseFile(const std::string& path, off_t size) {
  // Valid settings come first, so reading nothing back shows that the size was refused, not that
  // there was nothing to find. Extending with truncate adds zeros without filling the disk.
  WriteFile(path, kProgramFile);
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

// Each kind catches a careless reader differently: opening a pipe for reading waits for a writer,
// /dev/zero never ends, and looping links never reach a file. The limit is 1 << 20, or 1048576
// bytes.
const HostileName kHostileNames[] = {
    {"NamedPipe", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); }},
    {"Socket",
     [](const std::string& p, const std::string&) {
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // The structure starts zeroed and the copy leaves its last byte alone, so the path stays
       // terminated. Binding creates the name in the folder, and it remains after the socket is
       // closed.
       p.copy(address.sun_path, sizeof address.sun_path - 1);
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
       ::close(fd);
     }},
    {"LinkToDevZero",
     [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }},
    {"LinkToAPipe",
     [](const std::string& p, const std::string& f) {
       ::mkfifo((f + "/pipe").c_str(), 0600);
       fs::create_symlink("pipe", p);
     }},
    {"LoopingLinks",
     [](const std::string& p, const std::string& f) {
       fs::create_symlink("loop.ini", p);
       // Each link names the other, so following them ends in an error instead of a file.
       fs::create_symlink("Tavrik.ini", f + "/loop.ini");
     }},
    {"OneByteOverTheLimit",
     [](const std::string& p, const std::string&) { MakeSparseFile(p, (1 << 20) + 1); }},
    {"HundredMegabytes",
     [](const std::string& p, const std::string&) { MakeSparseFile(p, 100 << 20); }},
};

// Googletest finds this overload by the argument's namespace and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const HostileName& hostile, std::ostream* out) { *out << hostile.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in Test a second time.
class HostileSettingsName : public SettingsHazards,
                            public ::testing::WithParamInterface<HostileName> {};

struct Snapshot {
  fs::file_type type;
  std::uintmax_t size;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Look(const std::string& path) {
  std::error_code error;
  // The status of the name itself is taken, without following links, so a link replaced by a
  // regular file shows up as a change of type. Size is asked for regular files alone.
  const auto status = fs::symlink_status(path, error);
  const bool regular = status.type() == fs::file_type::regular;
  return {status.type(), regular ? fs::file_size(path, error) : 0};
}

TEST_P(HostileSettingsName, ReadsAsNoSettingsAndIsNeverReplaced) {
  GetParam().make(ini, folder);
  const Snapshot before = Look(ini);
  ASSERT_NE(before.type, fs::file_type::not_found);
  // Run in a child because a blocked open would otherwise hang the whole test program. The exit
  // status carries the result: 1 if a setting was read. The write is tried in either case.
  Writer start([&] {
    PosixSettingsAccess access = Access();
    const bool defaults = ReadIni(access, "WATCH", "COLOR").empty();
    WriteIni(access, "WATCH", "COLOR", "2");
    ::_exit(defaults ? 0 : 1);
  });
  EXPECT_TRUE(start.EndsWithin(std::chrono::seconds(30))) << "blocked, failed, or read settings";
  EXPECT_TRUE(Look(ini) == before);
  EXPECT_EQ(Temporaries(), 0);
}

INSTANTIATE_TEST_SUITE_P(, HostileSettingsName, ::testing::ValuesIn(kHostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsHazards, FileJustUnderTheLimitIsReadAndWritten) {
  // The 4 taken off makes room for the "; " in front and the line end behind, so the text is
  // exactly 1048576 bytes, the largest size accepted. Changing COLOR from 1 to 2 keeps that
  // length.
  std::string text = kProgramFile + "; " + std::string((1 << 20) - kProgramFile.size() - 4, 'c');
  text += "\r\n";
  ASSERT_EQ(text.size(), std::size_t{1} << 20);
  WriteFile(ini, text);
  PosixSettingsAccess access = Access();
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "1");
  WriteIni(access, "WATCH", "COLOR", "2");
  EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "2");
}

TEST_F(SettingsHazards, HeldReadingServesEveryKeyFromOneReading) {
  WriteFile(ini, kProgramFile);
  PosixSettingsAccess access = Access();
  {
    // While this object lives, keys come from the reading already made, so FIX is still FALSE
    // after the file changes. Once the block ends, the next read sees TRUE. This keeps values
    // loaded together from mixing two states of the file.
    const OneSettingsReading reading(access);
    EXPECT_EQ(ReadIni(access, "WATCH", "COLOR"), "1");
    WriteFile(ini, "[WATCH]\r\nCOLOR=3\r\nFIX=TRUE\r\n");  // changed by hand meanwhile
    EXPECT_EQ(ReadIni(access, "WATCH", "FIX"), "FALSE");
  }
  EXPECT_EQ(ReadIni(access, "WATCH", "FIX"), "TRUE");
}

}  // namespace
}  // namespace tavrik::testing
