// The end of the native watch's session: signals, and its compositor gone.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// The end of a session: a logout or `kill` (SIGTERM), Ctrl+C in the terminal that started it
// (SIGINT) and that terminal closed (SIGHUP) end the watch as its Exit item does, and so does
// the compositor going away; none of them writes the file.
class SwaySessionEndTest : public WaylandWatchTest {
 protected:
  // What a replacement of the file cut short would leave beside it.
  std::vector<std::string> Temporaries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".tmp")) names.push_back(name);
    }
    return names;
  }
  std::optional<int> ExitStatus() {
    int status = 0;
    if (!tavrik_.WaitForExit(status, 20'000)) return std::nullopt;
    return status;
  }
  std::string IniText() { return ReadFile(folder_.path() / "Tavrik.ini").value_or(""); }
};

// The place written as the program never writes it, so that the save of a middle press changes
// the file: first X, then Y.
constexpr char kUnsaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000.0\r\nY=1995.0\r\n";
constexpr char kXSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000\r\nY=1995.0\r\n";
constexpr char kBothSaved[] = "[WATCH]\r\nCOLOR=1\r\n[LOCATION]\r\nX=3000\r\nY=1995\r\n";

// Each signal once on a still watch, then at random moments around the save of a middle press:
// GTK's own threads take signals too, and one taken there must not cut the save short.
TEST_P(SwaySessionEndTest, EndRequestsEndTheProgramNormallyAndLeaveAWholeFile) {
  struct Case {
    int signal;
    const char* name;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  constexpr int kPressedTrials = 10;
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> microseconds(0, 20'000);
  for (const Case& c : cases) {
    for (int trial = 0; trial <= kPressedTrials; ++trial) {
      SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
      StartWatch(kUnsaved);
      ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
      const bool pressed = trial > 0;
      if (pressed) {
        compositor().MovePointer(kWatchX + 12, kWatchY + 16);
        compositor().Click(2);
        // Not a wait for anything: the moment of the signal, before, during or after the save.
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
      }
      tavrik_.Signal(c.signal);
      const std::optional<int> status = ExitStatus();
      ASSERT_TRUE(status) << "still running";
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
          << "ended with wait status " << *status;
      EXPECT_TRUE(WaitUntil([&] { return Capture().At(kWatchX + 8, kWatchY + 1) == kPatchColour; }))
          << "the watch still shows";
      const std::string ini = IniText();
      if (pressed) {
        EXPECT_TRUE(ini == kUnsaved || ini == kXSaved || ini == kBothSaved) << ini;
      } else {
        EXPECT_EQ(ini, kUnsaved);
      }
      EXPECT_EQ(Temporaries(), std::vector<std::string>{});
      PointerAway();
    }
  }
}

// The compositor stopped under the watch, as when it crashes or the session drops: its socket
// closes, and the watch ends without a crash, without spinning, and without writing.
TEST_P(SwaySessionEndTest, CompositorGoneEndsTheProgramAndWritesNothing) {
  StartWatch(kUnsaved);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  patch_.reset();  // the test's own X connection goes first, with the compositor's Xwayland
  x_.reset();
  LoseCompositor();
  const std::optional<int> status = ExitStatus();
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFEXITED(*status)) << "ended with wait status " << *status;
  EXPECT_EQ(IniText(), kUnsaved);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TAVRIK_TEST_ON_SWAY(SwaySessionEndTest);

}  // namespace
}  // namespace e2e
