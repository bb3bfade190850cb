// The Windows build's options that follow other programs wait on the system's events rather
// than look ten times a second: option_timers_probe.exe runs the program's own Win32 platform
// and core under Wine with the case's Tavrik.ini and counts the timer messages besides the
// tick over five idle ticks. Click-through learns of Ctrl and Shift from a keyboard hook.
// Below fullscreen follows the foreground from window events; Wine 8 raises none of them (it
// tells an out-of-context hook only of windows created), so the watch looks by a timer until
// the system has once told it of a new foreground window, as the announcing film here does.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tavrik_desktop.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

// The probe's line: "ticks N looks N".
std::optional<long> ReadLooks(const std::string& log) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string ticks, looks;
    long tick_count = 0, look_count = -1;
    if (in >> ticks >> tick_count >> looks >> look_count && ticks == "ticks") return look_count;
  }
  return std::nullopt;
}

struct LooksCase {
  const char* name;
  const char* options;
  bool film;       // a fullscreen window over the watch
  bool announced;  // which raises the foreground event
  bool looks;      // whether the watch still looks by its timer
};
void PrintTo(const LooksCase& c, std::ostream* out) { *out << c.name; }

class WindowsOptionLooks : public ::testing::TestWithParam<LooksCase> {
 protected:
  TavrikDesktop desktop_{Build::kWindows};
  XSession& x_ = desktop_.session();
};

TEST_P(WindowsOptionLooks, OnlyWhereNoEventTellsTheWatch) {
  const LooksCase c = GetParam();
  x_.MovePointer(2, kScreenHeight - 4);
  const Window watch = desktop_.StartWindowsProbe(
      TAVRIK_WINDOWS_OPTION_TIMERS_PROBE, c.film ? std::vector<std::string>{"--covered"}
                                                 : std::vector<std::string>{},
      std::string("[OPTIONS]\r\n") + c.options + "\r\n");
  std::unique_ptr<ClientWindow> film;
  if (c.film) {
    film = desktop_.OpenFullscreenWindow("Film", {0, 0, kScreenWidth, kScreenHeight}, c.announced);
    // Given way to the film, by the event or by a look.
    EXPECT_TRUE(WaitUntil([&] {
      const auto states = x_.AtomNames(watch, "_NET_WM_STATE");
      return std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") == states.end();
    }));
  }
  ASSERT_TRUE(desktop_.WaitForTavrikToEnd(std::chrono::seconds(90))) << desktop_.LogText();
  const auto looks = ReadLooks(desktop_.LogText());
  ASSERT_TRUE(looks) << desktop_.LogText();
  if (c.looks) {
    EXPECT_GT(*looks, 0);
  } else {
    EXPECT_EQ(*looks, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , WindowsOptionLooks,
    ::testing::Values(LooksCase{"ClickThrough", "CLICKTHROUGH=TRUE", false, false, false},
                      LooksCase{"BelowFullscreenToldByTheSystem", "LAYER=BELOWFULLSCREEN", true,
                                true, false},
                      LooksCase{"BelowFullscreenUnderWine8", "LAYER=BELOWFULLSCREEN", true, false,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
