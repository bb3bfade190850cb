// One test's desktop: a private Xvfb with openbox, and one build of Tavrik started from a
// folder of its own (so the test owns its Tavrik.ini) at a faked time. What differs between
// the builds - how the program is started, how its clock is faked, Wine's server, what
// counts as a foreground window for it - stays in here.
#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_server.h"
#include "driver/x_session.h"

namespace e2e {

enum class Build { kLinux, kWindows };

std::string BuildName(Build build);  // "Linux", "Windows": the tests' name suffix
inline void PrintTo(Build build, std::ostream* out) { *out << BuildName(build); }

// Every program's faked clock starts here when it starts, and runs on.
inline constexpr char kFakeStart[] = "@2004-05-06 10:10:15";
inline constexpr char kFakeDate[] = "2004/05/06 10:1";  // what every tip of a test begins with

// How dense the test's screen is: the X server's dots per inch, the desktop's Xft.dpi
// resource when it sets one, and for the Windows build Wine's LogPixels, which follows dpi.
struct Density {
  int dpi = 96;
  std::optional<int> xft_dpi;
};

// What manages the desktop's windows: openbox, or xfwm4 compositing the screen, under which
// GTK programs draw their own title bars within a shadow.
enum class WindowManager { kOpenbox, kCompositingXfwm4 };

// How the programs of a test read the time: libfaketime from a fixed start, or from a file
// that the test may replace while they run; in a zone given by TZ, or, when the zone is empty,
// by /etc/localtime.
struct FakedClock {
  std::string faketime = kFakeStart;
  std::filesystem::path offset_file;  // when set, faketime is not used
  std::string zone = "UTC";
};

// How the system's time zone is set: a zoneinfo file bound over /etc/localtime; a new symlink
// renamed over it, as timedatectl does; or the zone's file copied over it in place.
enum class ZoneSetting { kBindMount, kSymlinkRenamed, kRewrittenInPlace };
inline void PrintTo(ZoneSetting how, std::ostream* out) {
  *out << (how == ZoneSetting::kBindMount        ? "bind mount"
           : how == ZoneSetting::kSymlinkRenamed ? "symlink renamed over"
                                                 : "rewritten in place");
}

// An ordinary captioned window of another program, one the watch can follow.
class ClientWindow {
 public:
  virtual ~ClientWindow() = default;
  virtual Window id() const = 0;
  // The outer rectangle as the watch's build sees it when it follows the window.
  virtual std::optional<Rect> OuterRect() = 0;
};

class TavrikDesktop {
 public:
  explicit TavrikDesktop(Build build, const Density& density = {});
  // A desktop of several monitors or of a screen that changes size: Xephyr with these
  // options (see XephyrServer), nested in the Xvfb.
  TavrikDesktop(Build build, const Density& density,
                const std::vector<std::string>& xephyr_options);
  // A desktop of these monitors, the first primary: as Xinerama heads of a Xephyr with the
  // options given, or, where TAVRIK_E2E_RANDR_MONITORS is set, as RandR outputs of an Xorg
  // (DummyXorgServer), which Wine 10 needs to tell them apart.
  TavrikDesktop(Build build, const std::vector<std::string>& xephyr_options,
                const std::vector<Rect>& monitors);
  TavrikDesktop(Build build, WindowManager window_manager);
  ~TavrikDesktop();
  TavrikDesktop(const TavrikDesktop&) = delete;
  TavrikDesktop& operator=(const TavrikDesktop&) = delete;

  // Starts the program, with the given Tavrik.ini beside it (an empty text keeps the file as
  // it is), and waits for its window; returns it.
  Window StartTavrik(const std::string& ini_text = "");
  // The same with a probe of the Windows build in the program's place: a program built in
  // tests/win32 that runs the program's own platform and core, started with these arguments.
  Window StartWindowsProbe(const std::filesystem::path& built,
                           const std::vector<std::string>& arguments,
                           const std::string& ini_text = "");
  // Runs a Windows program built in tests/win32 under Wine on this desktop, from the
  // program's folder, and waits for it to end; its exit status, nothing when it ran too long.
  std::optional<int> RunWindowsProgram(const std::filesystem::path& built,
                                       const std::vector<std::string>& arguments);
  // A program of tests/win32 started beside the watch, on its display and its clock; the
  // Windows build only. It ends with the returned process.
  std::unique_ptr<ChildProcess> StartWindowsHelper(const std::filesystem::path& built,
                                                   const std::vector<std::string>& arguments);
  // The FAKETIME of the next starts, kFakeStart until set: "@2004-05-06 12:30:00 x0.1" starts
  // the clock there and runs it at a tenth of real speed, so one second shows for a while.
  void SetFakeTime(const std::string& faketime) { clock_.faketime = faketime; }
  // The next starts read their clock from a file instead: the true time moved by `offset`
  // seconds. StepClock replaces the file while the program runs, as an NTP step, a user's
  // setting or a resume steps the wall clock; the monotonic clock runs on untouched.
  void UseSteppableClock(double offset);
  void StepClock(double offset);  // the whole new offset, not a change of it
  // The time zone of the next starts, as TZ; UTC until set.
  void SetZone(const std::string& tz) { clock_.zone = tz; }
  // Starts the program with TZ unset in a mount namespace of its own, where /etc/localtime is
  // the zoneinfo file given, set so that `how` can change it later; nothing where the system
  // lets us make no such namespace.
  std::optional<Window> StartTavrikInPrivateZone(const std::filesystem::path& zoneinfo,
                                                 ZoneSetting how);
  // Sets the program's /etc/localtime to another zoneinfo file the way it was started for;
  // the rest of the machine sees nothing of it.
  bool ChangePrivateZone(const std::filesystem::path& zoneinfo);
  // Loads a library of ours into the Linux build's next starts as well, with the environment
  // it reads: a measuring aid such as the heap-allocation counter.
  void AddPreload(const std::string& library, const std::map<std::string, std::string>& env);
  // Starts the program once more beside the running one, from the same folder, and waits for
  // that second start to end by itself; its exit status, nothing when it was still running
  // at the deadline (it is then stopped).
  std::optional<int> StartTavrikAgain();
  // A compositing manager (xcompmgr) on this desktop beside its window manager, until the
  // desktop ends; returns once it composites the screen.
  void StartCompositingManager();
  // The runtime folder (XDG_RUNTIME_DIR) the Linux build's starts are given, the user's own.
  // Apart from the program's folder, which the hostile-disk cases mount over.
  std::filesystem::path RuntimeFolder() const { return runtime_folder_.path(); }
  // Ends the program from outside, as a logout would.
  void StopTavrik();
  // Waits for the program to end by itself.
  bool WaitForTavrikToEnd(std::chrono::milliseconds timeout = kDefaultTimeout);
  // Ends the Windows session as a logout does (WM_QUERYENDSESSION, WM_ENDSESSION to every
  // window); the Windows build only.
  void EndWindowsSession();
  // Ends the X server under the program, as a crash or a closed remote session would; only
  // the program may be asked anything after this.
  void LoseDisplay();
  // Whether the program is still in the process table.
  bool TavrikRunning() { return tavrik_.Running(); }
  // Sends the program a signal, as a session manager, a terminal or `kill` does.
  void SignalTavrik(int signal);
  // The wait status once the program has ended; nothing while it still runs at the deadline.
  std::optional<int> WaitForTavrikExitStatus();
  pid_t TavrikPid() const { return tavrik_.pid(); }

  // A captioned window of another program at that client position, shown and managed by the
  // window manager; for the Windows build a Windows program, since only Wine's own windows
  // can be its foreground window.
  std::unique_ptr<ClientWindow> OpenClientWindow(const std::string& title, const Rect& client);
  // A window of the build's own kind, active and covering the whole monitor, as a fullscreen
  // film or game: for the Linux build an X window the window manager makes fullscreen, for
  // the Windows build a borderless Windows window over the monitor, which when `announced`
  // also raises the foreground event that Windows raises and Wine 8 does not.
  std::unique_ptr<ClientWindow> OpenFullscreenWindow(const std::string& title, const Rect& monitor,
                                                     bool announced = false);

  // The viewable windows of the watch's popup menu and its submenu, in no particular order.
  std::vector<Window> MenuWindows(Window watch);
  // The hover tip as the screen shows it: a small unmanaged window that pops up by the
  // pointer, found by where it is rather than by what it is called.
  std::optional<Rect> TipNear(Window watch, int pointer_x, int pointer_y);

  std::filesystem::path ProgramFolder() const { return folder_.path(); }
  std::filesystem::path IniPath() const { return folder_.path() / "Tavrik.ini"; }
  std::optional<std::string> IniText() const { return ReadFile(IniPath()); }
  std::string LogText() const;

  // The desktop's scale setting, Xft.dpi in the root window's resources.
  void SetXftDpi(int dpi);
  // The nested screen takes a new size, as when a monitor's mode changes: for the Linux build
  // RandR announces it; for the Windows build a Windows program asks for the mode, as a game
  // does, and Wine tells every window. False if the mode was refused.
  bool ChangeScreenMode(int width, int height);

  Build build() const { return build_; }
  // The environment for a GTK program under xfwm4; the desktop must have xfwm4.
  std::map<std::string, std::string> GtkEnvironment() const { return xfwm4_->GtkEnvironment(); }
  XSession& session() { return *session_; }

 private:
  TavrikDesktop(Build build, const Density& density, const std::vector<std::string>& xephyr_options,
                WindowManager window_manager, const std::vector<Rect>& outputs = {});
  ProgramSpec TavrikSpec();
  ProgramSpec SpecFor(const std::filesystem::path& built,
                      const std::vector<std::string>& arguments);
  Window StartAndWait(const ProgramSpec& spec, const std::string& ini_text);
  void StopWineServer();
  const std::string& DisplayName() const;

  Build build_;
  XvfbServer xvfb_;
  std::unique_ptr<XephyrServer> nested_;  // the desktop when there is one
  std::unique_ptr<DummyXorgServer> outputs_;  // the desktop when its monitors are outputs
  std::unique_ptr<Openbox> openbox_;
  std::unique_ptr<CompositingXfwm4> xfwm4_;
  std::unique_ptr<XSession> session_;
  int wine_dpi_;
  TempFolder folder_;
  TempFolder runtime_folder_;  // mkdtemp makes it 0700, as a session makes the user's
  ChildProcess tavrik_;
  ChildProcess compositing_manager_;
  FakedClock clock_;
  ZoneSetting zone_setting_ = ZoneSetting::kBindMount;
  std::string preload_;  // libraries added to LD_PRELOAD, each after a space
  std::map<std::string, std::string> preload_env_;
};

}  // namespace e2e
