#include "tavrik_desktop.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "driver/test_window.h"

namespace e2e {
namespace {

constexpr int kWineServerTimeoutMs = 30000;
// Room for the host windows of every nested screen a test asks for.
constexpr char kNestingHostScreen[] = "2600x1600x24";

std::map<std::string, std::string> ClockEnvironment(const FakedClock& clock = {}) {
  // The sanitizer build cannot take libfaketime (both hook the first clock reads of a process,
  // and they deadlock); its smoke run uses the real clock, with cases that need no faked time.
  std::map<std::string, std::string> environment;
  if (!clock.zone.empty()) environment["TZ"] = clock.zone;
  if (std::getenv("TAVRIK_E2E_REAL_CLOCK") != nullptr) return environment;
  // libfaketime's MT build. Its plain one parses the faked time into state its threads share,
  // with no lock, at each look at the clock when the offset comes from a file: up to one read
  // in a hundred on four threads of a Wine program gave the true clock. Wine times a Sleep by
  // the wall clock, so a thread that began one on the true clock slept the 22 years back to
  // the faked one; services.exe did in every start seen hung, and the watch, waiting on the
  // desktop, never made its window.
  environment["LD_PRELOAD"] = TAVRIK_LIBFAKETIME;
  if (clock.offset_file.empty()) {
    environment["FAKETIME"] = clock.faketime;
    return environment;
  }
  // Read afresh at every look at the clock; the monotonic clock stays true, as it does when
  // the wall clock is stepped.
  environment.insert({{"FAKETIME_TIMESTAMP_FILE", clock.offset_file.string()},
                      {"FAKETIME_NO_CACHE", "1"},
                      {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}});
  return environment;
}

// The prefix the Windows build runs in: the one of Wine on this machine, or another Wine's,
// such as the Debian 13 root's Wine 10, which cannot share a prefix with an older Wine.
std::string WinePrefix() {
  const char* prefix = std::getenv("TAVRIK_E2E_WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') return TAVRIK_WINE_PREFIX;
  return prefix;
}

std::map<std::string, std::string> WineEnvironment(const std::string& display_name,
                                                   const FakedClock& clock = {}) {
  auto environment = ClockEnvironment(clock);
  environment.insert({{"DISPLAY", display_name},
                      // Its server's folder is in the prefix, and TMPDIR unset, as
                      // scripts/wine-prefix says (the tests' CMakeLists.txt unsets it).
                      {"WINEPREFIX", WinePrefix()},
                      {"WINEDEBUG", "-all"},
                      {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                      // libfaketime reaches every process Wine starts, the wineserver too;
                      // Wine's timers run on the monotonic clock, which must not jump.
                      {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                      // Faked file times would make Wine think its prefix outdated.
                      {"NO_FAKE_STAT", "1"}});
  return environment;
}

void RunWineServer(const std::string& option) {
  ChildProcess server({{TAVRIK_WINESERVER, option}, WineEnvironment(""), "", ""});
  int status = 0;
  if (!server.WaitForExit(status, kWineServerTimeoutMs)) server.Stop();
}

// Each process of Wine's with its state and the kernel function it sleeps in.
std::string WineProcessStates() {
  std::ostringstream states;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = ReadFile(entry.path() / "cmdline").value_or("");
    std::replace(command.begin(), command.end(), '\0', ' ');
    if (command.find("wine") == std::string::npos && command.find(".exe") == std::string::npos) {
      continue;
    }
    const std::string stat = ReadFile(entry.path() / "stat").value_or("");
    const auto state = stat.rfind(") ");
    states << pid << " " << (state == std::string::npos ? "?" : stat.substr(state + 2, 1)) << " "
           << ReadFile(entry.path() / "wchan").value_or("?") << " " << command << "\n";
  }
  return states.str();
}

// Wine paths: the prefix maps the whole Unix tree onto drive Z.
std::string WinePath(const std::filesystem::path& path) { return "Z:" + path.string(); }

class XClientWindow : public ClientWindow {
 public:
  XClientWindow(XSession& session, const std::string& title, const Rect& client)
      : session_(session), window_(session, title, client) {}
  Window id() const override { return window_.id(); }
  std::optional<Rect> OuterRect() override { return session_.OuterGeometry(window_.id()); }

 private:
  XSession& session_;
  TestWindow window_;
};

// client_window.exe reports the rectangle Wine's GetWindowRect gives, which need not match
// the frame openbox draws around the X window.
class WineClientWindow : public ClientWindow {
 public:
  WineClientWindow(XSession& session, const std::string& display_name,
                   const std::filesystem::path& folder, const std::string& title, const Rect& at,
                   bool popup = false, bool announce = false)
      : report_(folder / ("client-" + std::to_string(at.x) + "-" + std::to_string(at.y))) {
    std::vector<std::string> argv{TAVRIK_WINE, TAVRIK_WINDOWS_CLIENT, title,
                                  std::to_string(at.x), std::to_string(at.y),
                                  std::to_string(at.width), std::to_string(at.height),
                                  WinePath(report_)};
    if (popup) argv.push_back("popup");
    if (announce) argv.push_back("announce");
    process_.Start({argv, WineEnvironment(display_name), folder.string(), ""});
    const auto window = session.WaitForWindowByTitle(title);
    if (!window || !WaitUntil([&] { return OuterRect().has_value(); })) {
      throw std::runtime_error("client_window.exe did not show " + title);
    }
    window_ = *window;
  }
  Window id() const override { return window_; }
  std::optional<Rect> OuterRect() override {
    std::ifstream in(report_);
    long left = 0, top = 0, right = 0, bottom = 0;
    if (!(in >> left >> top >> right >> bottom)) return std::nullopt;
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
  }

 private:
  std::filesystem::path report_;
  ChildProcess process_;
  Window window_ = None;
};

// Wine's system density is the LogPixels value of the prefix's user registry, where winecfg
// keeps it; without it Wine takes 96. The registry file is edited while no wineserver holds
// it, and only when it says otherwise, so a test at 96 leaves the file as it was.
void SetWineLogPixels(int dpi) {
  const std::filesystem::path file = std::filesystem::path(WinePrefix()) / "user.reg";
  const std::optional<std::string> text = ReadFile(file);
  if (!text) return;
  std::istringstream in(*text);
  std::string out, line;
  char value[32];
  std::snprintf(value, sizeof value, "\"LogPixels\"=dword:%08x", static_cast<unsigned>(dpi));
  bool in_desktop = false;
  bool pending = false;  // the value goes after the section's header and its #time line
  while (std::getline(in, line)) {
    if (pending && (line.empty() || line[0] != '#')) {
      out += std::string(value) + "\n";
      pending = false;
    }
    if (!line.empty() && line[0] == '[') {
      in_desktop = line.rfind("[Control Panel\\\\Desktop]", 0) == 0;
      pending = in_desktop && dpi != 96;
    } else if (in_desktop && line.rfind("\"LogPixels\"=", 0) == 0) {
      continue;
    }
    out += line + "\n";
  }
  if (out != *text) WriteFile(file, out);
}

}  // namespace

std::string BuildName(Build build) { return build == Build::kLinux ? "Linux" : "Windows"; }

TavrikDesktop::TavrikDesktop(Build build, const Density& density)
    : TavrikDesktop(build, density, {}) {}

TavrikDesktop::TavrikDesktop(Build build, const Density& density,
                             const std::vector<std::string>& xephyr_options)
    : TavrikDesktop(build, density, xephyr_options, WindowManager::kOpenbox) {}

TavrikDesktop::TavrikDesktop(Build build, const std::vector<std::string>& xephyr_options,
                             const std::vector<Rect>& monitors)
    : TavrikDesktop(build, {}, xephyr_options, WindowManager::kOpenbox,
                    std::getenv("TAVRIK_E2E_RANDR_MONITORS") ? monitors : std::vector<Rect>{}) {}

TavrikDesktop::TavrikDesktop(Build build, WindowManager window_manager)
    : TavrikDesktop(build, {}, {}, window_manager) {}

TavrikDesktop::TavrikDesktop(Build build, const Density& density,
                             const std::vector<std::string>& xephyr_options,
                             WindowManager window_manager, const std::vector<Rect>& outputs)
    : build_(build),
      xvfb_(xephyr_options.empty() || !outputs.empty() ? "1280x1024x24" : kNestingHostScreen,
            density.dpi),
      nested_(xephyr_options.empty() || !outputs.empty()
                  ? nullptr
                  : std::make_unique<XephyrServer>(xvfb_.display_name(), xephyr_options)),
      outputs_(outputs.empty() ? nullptr : std::make_unique<DummyXorgServer>(outputs)),
      openbox_(window_manager == WindowManager::kOpenbox ? std::make_unique<Openbox>(DisplayName())
                                                         : nullptr),
      xfwm4_(window_manager == WindowManager::kCompositingXfwm4
                 ? std::make_unique<CompositingXfwm4>(DisplayName())
                 : nullptr),
      session_(std::make_unique<XSession>(DisplayName())),
      wine_dpi_(density.dpi) {
  if (density.xft_dpi) SetXftDpi(*density.xft_dpi);
  if (build_ != Build::kWindows) return;
  if (!std::filesystem::exists(std::filesystem::path(WinePrefix()) / ".tavrik-ready")) {
    throw std::runtime_error("no Wine prefix at " + WinePrefix() + "; run scripts/wine-prefix");
  }
  StopWineServer();  // a server left by an earlier test would carry its display and clock
  SetWineLogPixels(wine_dpi_);
}

TavrikDesktop::~TavrikDesktop() {
  tavrik_.Stop();
  if (build_ != Build::kWindows) return;
  StopWineServer();
  if (wine_dpi_ != 96) SetWineLogPixels(96);  // the prefix as the other tests expect it
}

// The desktop's resource database, which programs read when they open the display.
void TavrikDesktop::SetXftDpi(int dpi) {
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  Display* display = session_->display();
  XChangeProperty(display, session_->root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(display, False);
}

const std::string& TavrikDesktop::DisplayName() const {
  if (outputs_) return outputs_->display_name();
  return nested_ ? nested_->display_name() : xvfb_.display_name();
}

void TavrikDesktop::StopWineServer() {
  RunWineServer("-k");
  RunWineServer("-w");
}

std::string TavrikDesktop::LogText() const {
  return ReadFile(folder_.path() / "tavrik.log").value_or("");
}

ProgramSpec TavrikDesktop::TavrikSpec() {
  return SpecFor(build_ == Build::kLinux ? TAVRIK_EXECUTABLE : TAVRIK_WINDOWS_EXE, {});
}

ProgramSpec TavrikDesktop::SpecFor(const std::filesystem::path& built,
                                   const std::vector<std::string>& arguments) {
  const bool linux_build = build_ == Build::kLinux;
  if (!std::filesystem::exists(built)) {
    throw std::runtime_error("no " + built.string() + "; build its preset first");
  }
  const auto executable = folder_.path() / built.filename();
  // Copied again only when built anew: a test may have made the folder read-only since.
  std::filesystem::copy_file(built, executable, std::filesystem::copy_options::update_existing);
  const std::string log = (folder_.path() / "tavrik.log").string();
  std::vector<std::string> argv{executable.string()};
  if (!linux_build) argv.insert(argv.begin(), TAVRIK_WINE);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (linux_build) {
    auto environment = ClockEnvironment(clock_);
    environment["DISPLAY"] = DisplayName();
    environment["LD_PRELOAD"] += preload_;
    environment.insert(preload_env_.begin(), preload_env_.end());
    // A runtime folder of the test's own, as a session gives each user one.
    environment["XDG_RUNTIME_DIR"] = RuntimeFolder().string();
    return {argv, environment, folder_.path().string(), log};
  }
  return {argv, WineEnvironment(DisplayName(), clock_), folder_.path().string(), log};
}

void TavrikDesktop::AddPreload(const std::string& library,
                               const std::map<std::string, std::string>& env) {
  preload_ += " " + library;
  preload_env_.insert(env.begin(), env.end());
}

void TavrikDesktop::UseSteppableClock(double offset) {
  clock_.offset_file = folder_.path() / "faked-clock";
  StepClock(offset);
}

void TavrikDesktop::StepClock(double offset) { WriteClockOffset(clock_.offset_file, offset); }

namespace {

// A copy of the zone's file of our own to bind: /etc/localtime is commonly a symlink into
// /usr/share/zoneinfo, so a bind over it covers that file, and a later bind from there would
// bind the cover.
std::string OwnCopy(const std::filesystem::path& zoneinfo, const std::filesystem::path& folder) {
  const auto copy = folder / ("zone-" + zoneinfo.filename().string());
  std::filesystem::copy_file(zoneinfo, copy, std::filesystem::copy_options::skip_existing);
  return copy.string();
}

bool RunsToSuccess(const std::vector<std::string>& argv) {
  ChildProcess child({argv, {}, "", ""});
  int status = -1;
  return child.WaitForExit(status, kWineServerTimeoutMs) && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<Window> TavrikDesktop::StartTavrikInPrivateZone(const std::filesystem::path& zoneinfo,
                                                              ZoneSetting how) {
  if (!RunsToSuccess({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/true"})) {
    return std::nullopt;
  }
  clock_.zone.clear();
  zone_setting_ = how;
  // A bind mount goes over the namespace's /etc/localtime; the other settings change a copy of
  // /etc of our own, bound over the namespace's /etc, whose localtime we may replace.
  std::string bind = OwnCopy(zoneinfo, folder_.path()), over = "/etc/localtime";
  if (how != ZoneSetting::kBindMount) {
    const auto etc = folder_.path() / "etc";
    if (!RunsToSuccess({"/bin/cp", "-a", "/etc", etc.string()})) return std::nullopt;
    std::filesystem::remove(etc / "localtime");
    if (how == ZoneSetting::kSymlinkRenamed) {
      std::filesystem::create_symlink(bind, etc / "localtime");
    } else {
      std::filesystem::copy_file(zoneinfo, etc / "localtime");
      // The C library knows a file rewritten in place by its time, in whole seconds; a watch
      // started and changed within one second would look unchanged. A real zone file is old.
      std::filesystem::last_write_time(etc / "localtime",
                                       std::filesystem::file_time_type::clock::now() - 1h);
    }
    bind = etc.string();
    over = "/etc";
  }
  ProgramSpec spec = TavrikSpec();
  // Then the program with no TZ to override the zone; each exec keeps the process, so the
  // program's pid names the namespace.
  const std::vector<std::string> prefix{
      "/usr/bin/unshare",
      "-m",
      "--propagation",
      "private",
      "/bin/sh",
      "-c",
      "mount --bind \"$0\" \"$1\" && shift && exec /usr/bin/env -u TZ \"$@\"",
      bind,
      over};
  spec.argv.insert(spec.argv.begin(), prefix.begin(), prefix.end());
  return StartAndWait(spec, "");
}

bool TavrikDesktop::ChangePrivateZone(const std::filesystem::path& zoneinfo) {
  const auto localtime = folder_.path() / "etc" / "localtime";
  switch (zone_setting_) {
    case ZoneSetting::kBindMount:
      return RunsToSuccess({"/usr/bin/nsenter", "-t", std::to_string(tavrik_.pid()), "-m",
                            "/usr/bin/mount", "--bind", OwnCopy(zoneinfo, folder_.path()),
                            "/etc/localtime"});
    case ZoneSetting::kSymlinkRenamed: {
      const auto next = localtime.string() + ".next";
      std::filesystem::create_symlink(OwnCopy(zoneinfo, folder_.path()), next);
      std::filesystem::rename(next, localtime);
      return true;
    }
    case ZoneSetting::kRewrittenInPlace:
      WriteFile(localtime, ReadFile(zoneinfo).value_or(""));
      return true;
  }
  return false;
}

Window TavrikDesktop::StartTavrik(const std::string& ini_text) {
  return StartAndWait(TavrikSpec(), ini_text);
}

Window TavrikDesktop::StartWindowsProbe(const std::filesystem::path& built,
                                        const std::vector<std::string>& arguments,
                                        const std::string& ini_text) {
  if (build_ != Build::kWindows) throw std::logic_error("a Windows probe needs the Windows build");
  return StartAndWait(SpecFor(built, arguments), ini_text);
}

std::unique_ptr<ChildProcess> TavrikDesktop::StartWindowsHelper(
    const std::filesystem::path& built, const std::vector<std::string>& arguments) {
  if (build_ != Build::kWindows) throw std::logic_error("a Windows helper needs the Windows build");
  std::vector<std::string> argv{TAVRIK_WINE, built.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return std::make_unique<ChildProcess>(
      ProgramSpec{argv, WineEnvironment(DisplayName(), clock_), folder_.path().string(), ""});
}

Window TavrikDesktop::StartAndWait(const ProgramSpec& spec, const std::string& ini_text) {
  if (!ini_text.empty()) WriteFile(IniPath(), ini_text);
  tavrik_.Start(spec);
  // Wine starting beside a dozen others on a loaded machine was seen to take over 20 s; a start
  // that never comes costs only this wait.
  constexpr auto kStartTimeout = std::chrono::seconds(60);
  const auto window = session_->WaitForWindowByTitle("Tavrik", kStartTimeout);
  if (!window) {
    // What each of Wine's processes sleeps in goes to the test's log: a Wine start that never
    // made its window was once a Sleep of services.exe timed by a clock that read true once.
    if (build_ == Build::kWindows) std::cerr << "Wine's processes:\n" << WineProcessStates();
    const auto unmapped = session_->FindWindowByTitle("Tavrik");
    throw std::runtime_error(std::string("no Tavrik window shown (") +
                             (unmapped ? "one exists unmapped" : "none exists") +
                             (tavrik_.Running() ? ", program running"
                                                : ", program ended: " + tavrik_.HowItEnded()) +
                             "); log: " + LogText());
  }
  // Wine reads where its window stands on the screen when it handles a ConfigureNotify; one
  // handled after openbox has put the window into its new frame but before it has moved the
  // frame leaves Wine believing the watch is at the frame's first place, the screen's corner,
  // and Wine then drops every click the watch gets where it really is (under load, one start in
  // ten). openbox tells the window its place only when it moved it; this tells it as any
  // window manager may, and Wine takes the place from the event.
  if (build_ == Build::kWindows) session_->SendPlace(*window);
  return *window;
}

std::optional<int> TavrikDesktop::StartTavrikAgain() {
  ProgramSpec spec = TavrikSpec();
  spec.output_file = (folder_.path() / "tavrik-again.log").string();
  ChildProcess again(spec);
  int status = -1;
  if (!again.WaitForExit(status, 60'000)) return std::nullopt;
  return status;
}

void TavrikDesktop::StartCompositingManager() {
  compositing_manager_.Start({{"/usr/bin/xcompmgr"}, {{"DISPLAY", DisplayName()}}, "", ""});
  if (!WaitUntil([&] {
        return XGetSelectionOwner(session_->display(),
                                  XInternAtom(session_->display(), "_NET_WM_CM_S0", False)) !=
               None;
      })) {
    throw std::runtime_error("xcompmgr did not start compositing");
  }
}

void TavrikDesktop::StopTavrik() {
  tavrik_.Stop();
  // The next start must not find the old window still on the screen.
  WaitUntil([&] { return !session_->FindWindowByTitle("Tavrik"); });
}

bool TavrikDesktop::WaitForTavrikToEnd(std::chrono::milliseconds timeout) {
  int status = 0;
  return tavrik_.WaitForExit(status, static_cast<int>(timeout.count()));
}

void TavrikDesktop::SignalTavrik(int signal) { ::kill(tavrik_.pid(), signal); }

std::optional<int> TavrikDesktop::WaitForTavrikExitStatus() {
  int status = 0;
  if (!tavrik_.WaitForExit(status, static_cast<int>(kDefaultTimeout.count()))) return std::nullopt;
  return status;
}

void TavrikDesktop::EndWindowsSession() {
  ChildProcess wineboot({{TAVRIK_WINE, "wineboot", "--end-session"},
                         WineEnvironment(DisplayName(), clock_),
                         folder_.path().string(),
                         ""});
  int status = 0;
  if (!wineboot.WaitForExit(status, kWineServerTimeoutMs)) wineboot.Stop();
}

void TavrikDesktop::LoseDisplay() {
  session_.reset();
  xvfb_.Stop();
}

std::unique_ptr<ClientWindow> TavrikDesktop::OpenClientWindow(const std::string& title,
                                                              const Rect& client) {
  if (build_ == Build::kLinux) return std::make_unique<XClientWindow>(*session_, title, client);
  return std::make_unique<WineClientWindow>(*session_, DisplayName(), folder_.path(), title,
                                            client);
}

std::unique_ptr<ClientWindow> TavrikDesktop::OpenFullscreenWindow(const std::string& title,
                                                                  const Rect& monitor,
                                                                  bool announced) {
  if (build_ == Build::kWindows) {
    return std::make_unique<WineClientWindow>(*session_, DisplayName(), folder_.path(), title,
                                              monitor, /*popup=*/true, announced);
  }
  auto window = std::make_unique<XClientWindow>(*session_, title,
                                                Rect{monitor.x + 100, monitor.y + 100, 200, 150});
  session_->Activate(window->id());
  WaitUntil([&] { return session_->ActiveWindow() == window->id(); });
  session_->SetFullscreen(window->id(), true);
  if (!WaitUntil([&] { return session_->Geometry(window->id()) == monitor; })) {
    throw std::runtime_error(title + " did not go fullscreen");
  }
  return window;
}

bool TavrikDesktop::ChangeScreenMode(int width, int height) {
  if (build_ == Build::kLinux) {
    nested_->ResizeScreen(width, height);
    return true;
  }
  return RunWindowsProgram(TAVRIK_WINDOWS_DISPLAY_MODE,
                           {std::to_string(width), std::to_string(height)}) == 0;
}

std::optional<int> TavrikDesktop::RunWindowsProgram(const std::filesystem::path& built,
                                                    const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{TAVRIK_WINE, built.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess program({argv, WineEnvironment(DisplayName()), folder_.path().string(), ""});
  int status = -1;
  if (!program.WaitForExit(status, kWineServerTimeoutMs)) return std::nullopt;
  return status;
}

std::vector<Window> TavrikDesktop::MenuWindows(Window watch) {
  std::vector<Window> menus;
  for (Window w : session_->AllWindows()) {
    if (!session_->Viewable(w)) continue;
    if (build_ == Build::kLinux) {
      // FLTK types each menu level's window as a menu.
      const auto types = session_->AtomNames(w, "_NET_WM_WINDOW_TYPE");
      if (std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_MENU") != types.end()) {
        menus.push_back(w);
      }
    } else {
      // Wine's popup menus are untitled windows that it marks transient for their owner.
      const auto owner = session_->Cardinals(w, "WM_TRANSIENT_FOR");
      if (session_->Title(w).empty() && owner.size() == 1 &&
          static_cast<Window>(owner[0]) == watch) {
        menus.push_back(w);
      }
    }
  }
  return menus;
}

std::optional<Rect> TavrikDesktop::TipNear(Window watch, int pointer_x, int pointer_y) {
  constexpr int kReach = 80;  // the tip comes up just below the pointer, or above it
  for (Window w : session_->AllWindows()) {
    XWindowAttributes a;
    if (w == watch || !XGetWindowAttributes(session_->display(), w, &a) || !a.override_redirect ||
        a.map_state != IsViewable || a.width < 40 || a.height < 8) {
      continue;
    }
    const auto at = session_->Geometry(w);
    if (!at) continue;
    // A tip kept on its monitor may lie to the left of the pointer, so the nearest point of
    // the tip counts, not its corner.
    const int dx = std::max({at->x - pointer_x, 0, pointer_x - (at->x + at->width - 1)});
    const int dy = std::max({at->y - pointer_y, 0, pointer_y - (at->y + at->height - 1)});
    if (dx < kReach && dy < kReach) return at;
  }
  return std::nullopt;
}

}  // namespace e2e
