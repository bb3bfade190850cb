// How often a start opens Tavrik.ini, as the kernel sees it (inotify): once, whatever the
// number of keys the startup sequence reads.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

#include "tavrik_test.h"

namespace e2e {
namespace {

using SettingsReadingTest = TavrikTest;

// Opens of the file of that name in the folder since the watch began, counted as they arrive.
class OpenCounter {
 public:
  OpenCounter(const std::filesystem::path& folder, std::string name)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    // Closes too: the kernel merges identical events in a row, and each open is followed by one.
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~OpenCounter() { ::close(fd_); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  bool ok() const { return fd_ >= 0; }
  int Opens() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_OPEN) && event->len > 0 && name_ == event->name) ++opens_;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return opens_;
  }

 private:
  int fd_;
  std::string name_;
  int opens_ = 0;
};

TEST_P(SettingsReadingTest, StartOpensTheSettingsFileOnce) {
  WriteFile(desktop_.IniPath(),
            "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n");
  OpenCounter counter(desktop_.ProgramFolder(), "Tavrik.ini");
  ASSERT_TRUE(counter.ok());
  const GoldenWatch blue = GoldenWatchIn(1);
  desktop_.SetFakeTime(blue.fake_time);
  PointerAway();
  const Window watch = desktop_.StartTavrik();
  EXPECT_EQ(WatchAt(watch), (Rect{300, 200, kWatchWidth, kWatchHeight}));
  EXPECT_TRUE(WaitUntil([&] { return ShowsGolden(blue, WatchPixels(watch)); }));
  ASSERT_TRUE(TwoSecondsTicked(watch));  // the startup sequence is long over
  EXPECT_EQ(counter.Opens(), 1);
}

INSTANTIATE_TEST_SUITE_P(, SettingsReadingTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
