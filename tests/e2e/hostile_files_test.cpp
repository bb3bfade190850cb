// Settings files that are no plain settings file, or hold what no editor should have put in
// them, or sit on a disk that refuses to write: each start shows a watch, a write afterwards
// (the middle button saves the position) leaves the program running, and nothing the user had
// is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include "tavrik_test.h"
#include "unit/temp_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr int kCentredX = 627, kCentredY = 495;  // where a watch without a position comes up

// What the user sees of the settings name: what it is, where a link points, and the bytes of
// a file (hashed, so a large one is cheap to keep).
struct Seen {
  fs::file_type type = fs::file_type::none;
  std::string link;
  std::uintmax_t size = 0;
  std::size_t bytes = 0;
  friend bool operator==(const Seen&, const Seen&) = default;
};

Seen Look(const fs::path& path) {
  std::error_code error;
  Seen seen;
  seen.type = fs::symlink_status(path, error).type();
  if (seen.type == fs::file_type::symlink) seen.link = fs::read_symlink(path, error).string();
  if (seen.type == fs::file_type::regular) {
    seen.size = fs::file_size(path, error);
    seen.bytes = std::hash<std::string>{}(ReadFile(path).value_or(""));
  }
  return seen;
}

void Link(const fs::path& folder, const char* target, const char* name = "Tavrik.ini") {
  fs::create_symlink(target, folder / name);
}

// Fills what is left of the disk that holds the folder.
void FillDisk(const fs::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  if (filler == nullptr) return;
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);
}

struct HostileCase {
  const char* name;
  std::function<void(const fs::path& folder)> make;  // puts the hostile Tavrik.ini in place
  int theme;                                         // what the watch shows
  Rect at;
  // The text at the settings name after the middle button's write; nothing: it is unchanged.
  std::optional<std::string> written;
  // Options of a tmpfs mounted over the program's folder; "" for none. The program's folder
  // is made read-only after make() when `read_only` is set.
  const char* disk = "";
  bool read_only = false;
};

const Rect kCentred{kCentredX, kCentredY, kWatchWidth, kWatchHeight};
const std::string kCentredSection =
    "[LOCATION]\r\nX=" + TwipsText(kCentredX) + "\r\nY=" + TwipsText(kCentredY) + "\r\n";

// Each group of cases is a test of its own, so the groups run side by side: every case waits
// for two seconds of the slowed faked clock, some twenty seconds.
const HostileCase kNoFiles[] = {
    {"Folder",
     [](const fs::path& f) {
       fs::create_directory(f / "Tavrik.ini");
       WriteFile(f / "Tavrik.ini" / "keep", "mine");
     },
     0, kCentred, std::nullopt},
    {"NamedPipe", [](const fs::path& f) { ::mkfifo((f / "Tavrik.ini").c_str(), 0600); }, 0,
     kCentred, std::nullopt},
};

const HostileCase kLinks[] = {
    {"DanglingLink", [](const fs::path& f) { Link(f, "elsewhere.ini"); }, 0, kCentred,
     kCentredSection},
    {"LoopingLinks",
     [](const fs::path& f) {
       Link(f, "loop.ini");
       Link(f, "Tavrik.ini", "loop.ini");
     },
     0, kCentred, std::nullopt},
    {"LinkToDevZero", [](const fs::path& f) { Link(f, "/dev/zero"); }, 0, kCentred, std::nullopt},
};

const HostileCase kOddContents[] = {
    {"HundredMegabytes",
     [](const fs::path& f) {
       std::ofstream out(f / "Tavrik.ini", std::ios::binary);
       out << "[WATCH]\r\nCOLOR=2\r\n";
       const std::string block(1 << 20, ' ');
       for (int i = 0; i < 100; ++i) out << block;
     },
     0, kCentred, std::nullopt},
    {"NulBytes",
     [](const fs::path& f) { WriteFile(f / "Tavrik.ini", "[WATCH]\r\nCOLOR=2\0\r\n\0\0=\0\r\n"s); },
     2, kCentred, "[WATCH]\r\nCOLOR=2\0\r\n\0\0=\0\r\n"s + kCentredSection},
    {"InvalidUtf8",
     [](const fs::path& f) {
       WriteFile(f / "Tavrik.ini",
                 "[WATCH]\r\n\xC3\x28\xFF=\xFE\x80\r\nCOLOR=3\r\n\xED\xA0\x80\r\n");
     },
     3, kCentred,
     "[WATCH]\r\n\xC3\x28\xFF=\xFE\x80\r\nCOLOR=3\r\n\xED\xA0\x80\r\n" + kCentredSection},
    {"CarriageReturnsOnly",
     [](const fs::path& f) {
       WriteFile(f / "Tavrik.ini", "[WATCH]\rCOLOR=1\r[LOCATION]\rX=4500\r");
     },
     1,
     {300, 0, kWatchWidth, kWatchHeight},
     "[WATCH]\rCOLOR=1\r[LOCATION]\rX=4500\rY=0\r\n"},
};

const HostileCase kRefusingDisks[] = {
    {"ReadOnlyFolder",
     [](const fs::path& f) { WriteFile(f / "Tavrik.ini", "[WATCH]\r\nCOLOR=2\r\n"); }, 2, kCentred,
     std::nullopt, "size=64m", true},
    {"FullDisk",
     [](const fs::path& f) {
       WriteFile(f / "Tavrik.ini", "[WATCH]\r\nCOLOR=2\r\n");
       FillDisk(f);
     },
     2, kCentred, std::nullopt, "size=64m", false},
};

class HostileFilesTest : public TavrikTest {
 protected:
  void ExpectEachStartsAWatchAndNothingTheUserHadIsLost(std::span<const HostileCase> cases) {
    for (const HostileCase& c : cases) {
      SCOPED_TRACE(c.name);
      StartsAWatchAndLosesNothing(c);
      if (HasFatalFailure()) return;
    }
  }

 private:
  void StartsAWatchAndLosesNothing(const HostileCase& c) {
    const fs::path folder = desktop_.ProgramFolder();
    std::optional<tavrik::testing::SmallDisk> disk;
    if (*c.disk != '\0') {
      disk.emplace(folder.string(), c.disk);
      if (!disk->ok()) {
        std::printf("[ SKIPPED  ] %s: cannot mount a tmpfs here (needs root)\n", c.name);
        return;
      }
      fs::copy_file(TAVRIK_EXECUTABLE, folder / fs::path(TAVRIK_EXECUTABLE).filename());
    }
    c.make(folder);
    if (c.read_only) {
      ASSERT_TRUE(disk->MakeReadOnly());
    }
    const Seen before = Look(desktop_.IniPath());
    const GoldenWatch golden = GoldenWatchIn(c.theme);
    desktop_.SetFakeTime(golden.fake_time);
    PointerAway();
    const Window watch = desktop_.StartTavrik();
    EXPECT_EQ(WatchAt(watch), c.at);
    EXPECT_TRUE(WaitUntil([&] { return ShowsGolden(golden, WatchPixels(watch)); }));

    const Rect at = WatchAt(watch);
    x_.MovePointer(at.x + 12, at.y + 16);
    x_.Click(Button2);
    PointerAway();
    if (c.written) {
      EXPECT_TRUE(WaitUntil([&] { return desktop_.IniText() == c.written; }))
          << ::testing::PrintToString(desktop_.IniText().value_or("(none)"));
      EXPECT_EQ(Look(desktop_.IniPath()).type, before.type) << "a link stays a link";
    }
    ASSERT_TRUE(TwoSecondsTicked(watch)) << "the watch stopped after the write";
    if (!c.written) {
      EXPECT_EQ(Look(desktop_.IniPath()), before);
    }
    desktop_.StopTavrik();

    disk.reset();
    // Everything but the program goes before the next case.
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != fs::path(TAVRIK_EXECUTABLE).filename()) {
        fs::remove_all(entry.path());
      }
    }
  }
};

TEST_P(HostileFilesTest, EachNoFileStartsAWatchAndNothingTheUserHadIsLost) {
  ExpectEachStartsAWatchAndNothingTheUserHadIsLost(kNoFiles);
}

TEST_P(HostileFilesTest, EachLinkStartsAWatchAndNothingTheUserHadIsLost) {
  ExpectEachStartsAWatchAndNothingTheUserHadIsLost(kLinks);
}

TEST_P(HostileFilesTest, EachOddContentStartsAWatchAndNothingTheUserHadIsLost) {
  ExpectEachStartsAWatchAndNothingTheUserHadIsLost(kOddContents);
}

TEST_P(HostileFilesTest, EachRefusingDiskStartsAWatchAndNothingTheUserHadIsLost) {
  ExpectEachStartsAWatchAndNothingTheUserHadIsLost(kRefusingDisks);
}

INSTANTIATE_TEST_SUITE_P(, HostileFilesTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
