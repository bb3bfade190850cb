// The watch as the Debian packages installed it, started as a user would start it from the
// application menu: /usr/bin/tavrik, a fresh home folder; on X11 as a non-root account, and on
// sway with tavrik alone (the X11 program under Xwayland) and with tavrik-wayland beside it (the
// Wayland back-end). Run by scripts/test-deb-package between installing and removing the
// packages, each case when its packages are in place, not by ctest itself.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "driver/compositor.h"
#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_server.h"
#include "driver/x_session.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kInstalled[] = "/usr/bin/tavrik";
constexpr char kInstalledWayland[] = "/usr/libexec/tavrik-wayland";

// The real user id that the process runs under, from the process table.
int RealUid(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Uid:", 0) == 0) return std::stoi(line.substr(4));
  }
  return -1;
}

// An ordinary user, and root, who could write beside the program but must not either.
class InstalledPackage : public ::testing::TestWithParam<const char*> {};

TEST_P(InstalledPackage, WatchShowsAndADragSavesInTheUsersConfigFolder) {
  ASSERT_TRUE(fs::exists(kInstalled)) << "install the package first";
  const std::string user_name = GetParam();
  const passwd* user = ::getpwnam(user_name.c_str());
  ASSERT_NE(user, nullptr) << "no user " << user_name;
  TempFolder home;
  ASSERT_EQ(::chown(home.path().c_str(), user->pw_uid, user->pw_gid), 0);

  XvfbServer xvfb;
  Openbox openbox(xvfb.display_name());
  XSession x(xvfb.display_name());
  x.MovePointer(2, kScreenHeight - 4);  // away from the watch, so no tip shows
  const GoldenWatch black = GoldenWatchIn(0);
  // The faked clock reaches only the watch, once it runs as the user: libfaketime's shared
  // memory, were setpriv to make it as root, would be closed to the user.
  ChildProcess tavrik(
      {{"/usr/bin/setpriv", "--reuid=" + user_name, "--regid=" + std::to_string(user->pw_gid),
        "--clear-groups", "--", "/usr/bin/env", "TZ=UTC", "LD_PRELOAD=" TAVRIK_LIBFAKETIME,
        "FAKETIME=" + black.fake_time, kInstalled},
       {{"DISPLAY", xvfb.display_name()},
        {"HOME", home.path().string()},
        {"XDG_CONFIG_HOME", ""}},  // unset in effect: the default under HOME
       "/",
       (home.path() / "tavrik.log").string()});
  const auto watch = x.WaitForWindowByTitle("Tavrik");
  ASSERT_TRUE(watch) << "no watch window; log: "
                     << ReadFile(home.path() / "tavrik.log").value_or("(none)");
  EXPECT_EQ(RealUid(tavrik.pid()), static_cast<int>(user->pw_uid));

  // The watch as a person sees it: its outline, and the black watch at the faked time.
  ASSERT_TRUE(WaitUntil([&] { return x.Viewable(*watch); }));
  EXPECT_EQ(PixelsOf(x.ShapeRectangles(*watch, ShapeKind::kBounding)), PixelsOf(Outline()));
  const auto shows_watch = [&] {
    const auto at = x.Geometry(*watch);
    return at && ShowsGolden(black, x.ScreenPixels(*at));
  };
  EXPECT_TRUE(WaitUntil(shows_watch)) << "the screen does not show the watch";

  // A left drag by the centre pin; its drop is saved in the user's configuration folder.
  const Rect start = x.Geometry(*watch).value_or(Rect{});
  const Rect dropped{start.x - 150, start.y - 90, kWatchWidth, kWatchHeight};
  x.MovePointer(start.x + 12, start.y + 16);
  x.PressButton(Button1);
  const bool followed = WaitUntil([&] {
    x.MovePointer(dropped.x + 12, dropped.y + 16);
    return x.Geometry(*watch) == dropped;
  });
  x.ReleaseButton(Button1);
  ASSERT_TRUE(followed) << "the watch did not follow the pointer";
  const fs::path ini = home.path() / ".config/tavrik/Tavrik.ini";
  EXPECT_TRUE(WaitUntil([&] {
    const auto text = ReadFile(ini);
    return IniValue(text, "X") == TwipsText(dropped.x) &&
           IniValue(text, "Y") == TwipsText(dropped.y);
  })) << ReadFile(ini).value_or("(no " + ini.string() + ")");
  EXPECT_FALSE(fs::exists("/usr/bin/Tavrik.ini"));
  tavrik.Stop();
}

INSTANTIATE_TEST_SUITE_P(, InstalledPackage, ::testing::Values("nobody", "root"),
                         [](const auto& info) { return std::string(info.param); });

// The installed tavrik started on sway as its desktop entry starts it, with no option, in a
// session that names both displays; the watch at the place its file gives.
class InstalledOnSway : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      sway_ = Compositor::Start(CompositorKind::kSway);
    } catch (const CompositorUnavailable& e) {
      GTEST_SKIP() << "sway cannot start here: " << e.what();
    }
    sway_->MovePointer(2, Compositor::kHeight - 4);
  }
  void TearDown() override { tavrik_.Stop(); }

  void StartInstalledWatch() {
    const fs::path settings = home_.path() / ".config" / "tavrik";
    fs::create_directories(settings);
    WriteFile(settings / "Tavrik.ini", "[LOCATION]\r\nX=3000\r\nY=1995\r\n");
    auto environment = sway_->WaylandClientEnvironment();
    for (const auto& [name, value] : sway_->XClientEnvironment()) {
      if (name == "DISPLAY" || name == "XAUTHORITY") environment[name] = value;
    }
    environment.insert({{"HOME", home_.path().string()},
                        {"XDG_CONFIG_HOME", ""},
                        {"TAVRIK_BACKEND", ""},
                        {"TZ", "UTC"},
                        {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                        {"FAKETIME", black_.fake_time},
                        // GLib's timeouts run on the monotonic clock, which must not crawl.
                        {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}});
    tavrik_.Start({{kInstalled}, environment, home_.path().string(), Log().string()});
  }
  // The black watch at (200, 133), as the screen shows it.
  bool WatchShown() {
    return ShowsGolden(black_, sway_->Capture().Crop({200, 133, kWatchWidth, kWatchHeight}));
  }
  // The program the watch's process runs, from the process table.
  std::string Program() {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(tavrik_.pid()) + "/exe", error).string();
  }
  fs::path Log() const { return home_.path() / "tavrik.log"; }

  std::unique_ptr<Compositor> sway_;
  TempFolder home_;
  const GoldenWatch black_ = GoldenWatchIn(0);
  ChildProcess tavrik_;
};

TEST_F(InstalledOnSway, TavrikAloneRunsTheX11ProgramUnderXwaylandQuietly) {
  ASSERT_FALSE(fs::exists(kInstalledWayland)) << "install tavrik without tavrik-wayland";
  StartInstalledWatch();
  EXPECT_TRUE(WaitUntil([&] { return WatchShown(); }))
      << "no watch at its place; log: " << ReadFile(Log()).value_or("(none)");
  EXPECT_EQ(Program(), kInstalled);
  EXPECT_EQ(ReadFile(Log()).value_or("(no log)"), "");
}

TEST_F(InstalledOnSway, WithTavrikWaylandTavrikBecomesTheWaylandBackEnd) {
  ASSERT_TRUE(fs::exists(kInstalledWayland)) << "install tavrik-wayland";
  StartInstalledWatch();
  EXPECT_TRUE(WaitUntil([&] { return WatchShown(); }))
      << "no watch at its place; log: " << ReadFile(Log()).value_or("(none)");
  EXPECT_EQ(Program(), kInstalledWayland);
}

}  // namespace
}  // namespace e2e
