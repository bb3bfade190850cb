#include "driver/compositor.h"

#include <X11/Xlib.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

#include "driver/compositor_rig.h"
#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"

namespace e2e {

std::string CompositorName(CompositorKind kind) {
  switch (kind) {
    case CompositorKind::kSway:
      return "Sway";
    case CompositorKind::kKWin:
      return "KWin";
    case CompositorKind::kMutter:
      return "Mutter";
  }
  return "?";
}

namespace {

int AskedVersion(CompositorKind kind) {
  struct Asked {
    const char* program;
    const char* says;  // what the line with the release begins with
  };
  const Asked asked = kind == CompositorKind::kSway   ? Asked{"/usr/bin/sway", "sway version "}
                      : kind == CompositorKind::kKWin ? Asked{"/usr/bin/kwin_wayland", "kwin "}
                                                      : Asked{"/usr/bin/mutter", "mutter "};
  if (access(SystemFile(asked.program).c_str(), X_OK) != 0) return 0;
  const TempFolder folder;
  // A plain copy, as the rigs run KWin: its installed binary's file capability may keep it
  // from running here at all.
  const auto binary = folder.path() / std::filesystem::path(asked.program).filename();
  std::filesystem::copy_file(SystemFile(asked.program), binary);
  const auto said = folder.path() / "version";
  // A runtime folder of its own, or Qt makes one in /tmp that outlives the case.
  ChildProcess program({{binary.string(), "--version"},
                        {{"XDG_RUNTIME_DIR", folder.path().string()}},
                        "",
                        said.string()});
  int status = -1;
  if (!program.WaitForExit(status, 20000)) return 0;
  // "kwin 6.3.6", among whatever Qt says about the locale.
  std::istringstream lines(ReadFile(said).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(asked.says)) continue;
    const char* release = line.c_str() + std::string(asked.says).size();
    char* after_major = nullptr;
    const long major = std::strtol(release, &after_major, 10);
    const long minor = *after_major == '.' ? std::strtol(after_major + 1, nullptr, 10) : 0;
    return static_cast<int>(major * 100 + minor);
  }
  return 0;
}

}  // namespace

int CompositorVersion(CompositorKind kind) {
  static std::map<CompositorKind, int> known;
  if (!known.contains(kind)) known[kind] = AskedVersion(kind);
  return known[kind];
}

std::string DecimalText(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

std::vector<std::uint32_t> Screenshot::Crop(const Rect& area) const {
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < width && y < height;
      out.push_back(inside ? At(x, y) : 0);
    }
  }
  return out;
}

std::optional<Rect> Screenshot::BoxOf(std::uint32_t colour) const {
  PixelBounds bounds;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (At(x, y) == colour) bounds.Add(x, y);
    }
  }
  return bounds.Box();
}

std::unique_ptr<Compositor> Compositor::Start(CompositorKind kind) {
  switch (kind) {
    case CompositorKind::kSway:
      return StartSway();
    case CompositorKind::kKWin:
      return StartKWin();
    case CompositorKind::kMutter:
      return StartMutter();
  }
  throw CompositorUnavailable("unknown compositor");
}

Screenshot Compositor::CaptureArea(const Rect& area) {
  return {area.width, area.height, Capture().Crop(area)};
}

void Compositor::SetScale(double) {
  throw std::runtime_error(name() + "'s outputs keep their scale here");
}

void Compositor::PressKey(unsigned int) {
  throw std::runtime_error(name() + "'s rig has no keyboard");
}
void Compositor::ReleaseKey(unsigned int) {
  throw std::runtime_error(name() + "'s rig has no keyboard");
}

std::map<std::string, std::string> Compositor::XClientEnvironment() const {
  std::map<std::string, std::string> env{{"DISPLAY", x_display_}, {"WAYLAND_DISPLAY", ""}};
  if (!x_authority_.empty()) env["XAUTHORITY"] = x_authority_;
  env.insert(client_environment_.begin(), client_environment_.end());
  return env;
}

std::map<std::string, std::string> Compositor::WaylandClientEnvironment() const {
  std::map<std::string, std::string> env{
      {"XDG_RUNTIME_DIR", runtime_folder_}, {"WAYLAND_DISPLAY", wayland_socket_}, {"DISPLAY", ""}};
  env.insert(client_environment_.begin(), client_environment_.end());
  return env;
}

RigFolder::RigFolder(uid_t owner) {
  if (const std::string why = SystemRootMissing(); !why.empty()) throw CompositorUnavailable(why);
  // The compositor may run as another user, who must reach its folders through this one.
  chmod(path().c_str(), 0755);
  for (const char* name : {"run", "home"}) {
    const auto folder = path() / name;
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0700);
    if (chown(folder.c_str(), owner, static_cast<gid_t>(-1)) != 0 && owner != getuid()) {
      throw CompositorUnavailable("cannot hand " + folder.string() + " to its user");
    }
  }
}

std::map<std::string, std::string> RigFolder::Environment() const {
  const std::string home = (path() / "home").string();
  return {{"XDG_RUNTIME_DIR", runtime()},
          {"HOME", home},
          {"XDG_CONFIG_HOME", home + "/.config"},
          {"XDG_CACHE_HOME", home + "/.cache"},
          {"XDG_DATA_HOME", home + "/.local/share"},
          {"XDG_STATE_HOME", home + "/.local/state"},
          {"WAYLAND_DISPLAY", ""},
          {"DBUS_SESSION_BUS_ADDRESS", ""}};
}

std::string RigFolder::LogTail() const {
  const std::string text = ReadFile(log()).value_or("");
  return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

SessionBus::SessionBus(const RigFolder& folder) {
  const auto config = folder.path() / "session-bus.conf";
  const std::string socket = folder.runtime() + "/bus";
  WriteFile(config,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:path=" +
                socket +
                "</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n");
  if (access(SystemFile("/usr/bin/dbus-daemon").c_str(), X_OK) != 0) {
    throw CompositorUnavailable("no dbus-daemon");
  }
  process_.Start({{"/usr/bin/dbus-daemon", "--nofork", "--config-file", config.string()},
                  folder.Environment(),
                  "",
                  ""});
  if (!WaitUntil([&] { return std::filesystem::is_socket(socket); })) {
    throw CompositorUnavailable("the session bus did not start");
  }
  address_ = "unix:path=" + socket;
}

void StopCompositor(ChildProcess& compositor) {
  const pid_t group = compositor.pid();
  if (group <= 0) return;
  compositor.Signal(SIGTERM);
  int status = 0;
  compositor.WaitForExit(status, 10000);
  // Its group outlives it while anything it started still runs.
  compositor.StopWithItsGroup();
}

std::string WaitForLine(const std::filesystem::path& file) {
  std::string line;
  WaitUntil([&] {
    std::ifstream in(file);
    return in && std::getline(in, line) && !line.empty();
  });
  return line;
}

std::string WaitForWaylandSocket(const std::string& runtime_folder) {
  std::string name;
  WaitUntil([&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_folder, error)) {
      const std::string file = entry.path().filename().string();
      if (file.starts_with("wayland-") && entry.is_socket()) name = file;
    }
    return !name.empty();
  });
  return name;
}

std::string CurrentUserName() {
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_name : "root";
}

bool XAccepts(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display != nullptr) XCloseDisplay(display);
  return display != nullptr;
}

}  // namespace e2e
