// Which program the desktop entry's plain `tavrik` becomes on each compositor.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Started without an option, as the desktop entry starts it: the Wayland back-end where the
// compositor offers layer-shell, the X11 one under Xwayland where it does not (mutter), or
// where the Wayland program is not installed.
class BackEndChoiceTest : public SharedCompositorTest {
 protected:
  // tavrik, and tavrik-wayland beside it if `with_wayland`, in a session that names both
  // displays; what it prints goes to the log.
  void StartTavrik(bool with_wayland, const std::vector<std::string>& options = {},
                   const std::string& backend_variable = "") {
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(TAVRIK_EXECUTABLE, folder_.path() / "tavrik", overwrite);
    if (with_wayland) {
      std::filesystem::copy_file(TAVRIK_WAYLAND_EXECUTABLE, folder_.path() / "tavrik-wayland",
                                 overwrite);
    }
    WriteFile(folder_.path() / "Tavrik.ini", kPlace);
    auto environment = compositor().WaylandClientEnvironment();
    // A desktop session names both its displays; the X client environment empties the other.
    for (const auto& [name, value] : compositor().XClientEnvironment()) {
      if (name == "DISPLAY" || name == "XAUTHORITY") environment[name] = value;
    }
    environment["TAVRIK_BACKEND"] = backend_variable;
    std::vector<std::string> argv{(folder_.path() / "tavrik").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    tavrik_.Start({argv, environment, folder_.path().string(), Log().string()});
  }
  std::filesystem::path Log() const { return folder_.path() / "tavrik.log"; }
  // Shown on the screen by whichever back-end runs.
  bool WatchAtItsPlace() {
    const Screenshot shot = compositor().Capture();
    return shot.At(kWatchX + 8, kWatchY + 1) == 0x000000 &&
           shot.At(kWatchX + 12, kWatchY + 2) == 0x808080;
  }

  TempFolder folder_;
  ChildProcess tavrik_;
};

std::string ProcessName(pid_t pid) {
  std::string name = ReadFile("/proc/" + std::to_string(pid) + "/comm").value_or("");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TEST_P(BackEndChoiceTest, LayerShellChoosesTheWaylandBackEndAndItsLackTheX11One) {
  StartTavrik(true);
  const bool layer_shell = GetParam() != CompositorKind::kMutter;
  const std::string wanted = layer_shell ? "tavrik-wayland" : "tavrik";
  EXPECT_TRUE(WaitUntil([&] { return WatchAtItsPlace(); })) << "no watch at its place";
  EXPECT_EQ(ProcessName(tavrik_.pid()), wanted);
}

// tavrik installed without tavrik-wayland: the X11 program, with no word of what is missing.
TEST_P(BackEndChoiceTest, WithoutTheWaylandProgramTheX11OneRunsQuietly) {
  StartTavrik(false);
  EXPECT_TRUE(WaitUntil([&] { return WatchAtItsPlace(); })) << "no watch at its place";
  EXPECT_EQ(ProcessName(tavrik_.pid()), "tavrik");
  EXPECT_EQ(ReadFile(Log()).value_or("(no log)"), "");
}

// Forced, by the option or the variable, the missing Wayland program is a failure in one line.
TEST_P(BackEndChoiceTest, ForcedWaylandWithoutTheWaylandProgramSaysSoAndFails) {
  struct Case {
    std::vector<std::string> options;
    std::string variable;
  };
  for (const Case& c : {Case{{"--backend=wayland"}, ""}, Case{{}, "wayland"}}) {
    SCOPED_TRACE(c.options.empty() ? "TAVRIK_BACKEND=" + c.variable : c.options[0]);
    StartTavrik(false, c.options, c.variable);
    int status = -1;
    ASSERT_TRUE(tavrik_.WaitForExit(status, 20000)) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_EQ(ReadFile(Log()).value_or(""),
              "tavrik: the Wayland back-end (tavrik-wayland) is not installed; run tavrik "
              "--backend=x11\n");
  }
}

TAVRIK_TEST_ON_COMPOSITORS(BackEndChoiceTest);

}  // namespace
}  // namespace e2e
