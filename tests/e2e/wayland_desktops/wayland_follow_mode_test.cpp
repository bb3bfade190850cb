// Follow mode on the native watch: it parks on the native window a person activates; on KWin
// with its permission checks on, through the desktop entry installed beside the program.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace e2e {
namespace {

class WaylandFollowModeTest : public WaylandWatchTest {};

TEST_P(WaylandFollowModeTest, FollowModeParksTheWatchOnTheActiveNativeWindow) {
  ChildProcess window;
  const auto outer = OpenSolidWindow(window, 0x20C060);
  ASSERT_TRUE(outer) << "the window to follow did not show";
  StartWatch(std::string("[WATCH]\r\nFIX=TRUE\r\n") + kPlace);
  ExpectParkedOnceClicked(*outer);
}

// On KWin with its permission checks on, as in a Plasma session, follow mode works through the
// desktop entry the install puts beside the program: the copy `cmake --install` makes in the
// build tree, its share folder in XDG_DATA_DIRS.
class KWinGrantTest : public WaylandWatchTest {
 public:
  static void TearDownTestSuite() {
    WaylandWatchTest::TearDownTestSuite();
    std::filesystem::remove_all(Prefix());
  }

  // The copy of this test program alone: the Debian 12 and 13 entries run at once, and
  // neither may install over, or remove, the other's while its watch runs.
  static std::string Prefix() {
    return std::string(TAVRIK_GRANT_PREFIX) + "-" + std::to_string(getpid());
  }

 protected:
  std::unique_ptr<Compositor> StartCompositor() override {
    std::filesystem::remove_all(Prefix());
    const std::string log = Prefix() + ".log";
    ChildProcess install(
        {{TAVRIK_CMAKE, "--install", TAVRIK_BUILD_TREE, "--prefix", Prefix()},
         {},
         "",
         log});
    int status = -1;
    const bool installed = install.WaitForExit(status, 120000) && status == 0;
    const std::string said = ReadFile(log).value_or("");
    std::filesystem::remove(log);
    // A failure, not a skip: the build tree must install.
    if (!installed) throw std::runtime_error("cmake --install failed: " + said);
    return StartKWin(
        {.data_dirs = Prefix() + "/share:/usr/local/share:/usr/share"});
  }

  // The installed tavrik, which becomes the installed tavrik-wayland, its settings in the
  // user's configuration folder.
  void StartInstalledWatch(const std::string& ini) {
    const auto home = folder_.path() / "home";
    std::filesystem::create_directories(home / ".config" / "tavrik");
    WriteFile(home / ".config" / "tavrik" / "Tavrik.ini", ini);
    auto environment = compositor().WaylandClientEnvironment();
    environment.insert({{"HOME", home.string()},
                        {"XDG_CONFIG_HOME", ""},
                        {"DISPLAY", ""},
                        {"TAVRIK_BACKEND", ""}});
    // As its desktop entry starts it, with no option.
    tavrik_.Start({{Prefix() + "/bin/tavrik"},
                   environment,
                   folder_.path().string(),
                   (folder_.path() / "tavrik.log").string()});
  }
};

TEST_P(KWinGrantTest, InstalledFollowModeParksTheWatchOnTheClickedWindow) {
  ChildProcess window;
  const auto outer = OpenSolidWindow(window, 0x20C060);
  ASSERT_TRUE(outer) << "the window to follow did not show";
  StartInstalledWatch(std::string("[WATCH]\r\nFIX=TRUE\r\n") + kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  ExpectParkedOnceClicked(*outer);
}

TAVRIK_TEST_ON_LAYER_SHELL(WaylandFollowModeTest);
TAVRIK_TEST_ON_KWIN(KWinGrantTest);

}  // namespace
}  // namespace e2e
