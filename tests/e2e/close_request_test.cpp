// Asked from outside to close, the watch ends as its menu's exit does: the program is gone and
// Tavrik.ini is byte for byte as it was.
#include <gtest/gtest.h>

#include <functional>

#include "tavrik_test.h"

namespace e2e {
namespace {

constexpr char kIni[] = "[WATCH]\r\nCOLOR=2\r\nFIX=FALSE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";

struct CloseRequest {
  const char* name;
  std::function<void(TavrikTest&, TavrikDesktop&, XSession&, Window)> send;
  bool windows_only;
};

class CloseRequestTest : public TavrikTest {
 protected:
  void ExpectEndsLikeExit(const CloseRequest& request) {
    SCOPED_TRACE(request.name);
    PointerAway();
    const Window watch = desktop_.StartTavrik(kIni);
    request.send(*this, desktop_, x_, watch);
    EXPECT_TRUE(desktop_.WaitForTavrikToEnd()) << "the program still runs";
    EXPECT_EQ(desktop_.IniText(), kIni);
    desktop_.StopTavrik();
  }
};

const CloseRequest kRequests[] = {
    {"the window manager's close",
     [](TavrikTest&, TavrikDesktop&, XSession& x, Window watch) { x.RequestClose(watch); }, false},
    // On Linux Alt+F4 belongs to the window manager, whose close is the case above.
    {"Alt+F4 on the active watch",
     [](TavrikTest&, TavrikDesktop&, XSession& x, Window watch) {
       x.Activate(watch);
       ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == watch; }));
       x.PressKeyWith("Alt_L", "F4");
     },
     true},
    {"the session's end",
     [](TavrikTest&, TavrikDesktop& desktop, XSession&, Window) { desktop.EndWindowsSession(); },
     true},
};

TEST_P(CloseRequestTest, EachCloseRequestEndsTheProgramAndWritesNothing) {
  for (const CloseRequest& request : kRequests) {
    if (request.windows_only && GetParam() != Build::kWindows) continue;
    ExpectEndsLikeExit(request);
  }
}

TAVRIK_TEST_BOTH_BUILDS(CloseRequestTest);

// The X server going away under the watch, as when a remote session drops.
TEST(LinuxLostDisplayTest, EndsTheProgramAndWritesNothing) {
  TavrikDesktop desktop(Build::kLinux);
  desktop.StartTavrik(kIni);
  desktop.LoseDisplay();
  EXPECT_TRUE(desktop.WaitForTavrikToEnd()) << "the program still runs";
  EXPECT_EQ(desktop.IniText(), kIni);
}

}  // namespace
}  // namespace e2e
