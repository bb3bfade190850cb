#include "driver/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "driver/wait.h"

namespace e2e {
namespace {

constexpr int kStartTimeoutMs = 20000;

std::string ReadDisplayNumber(int fd) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  while (text.find('\n') == std::string::npos) {
    if (poll(&p, 1, kStartTimeoutMs) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const auto end = text.find('\n');
  if (end == std::string::npos || end == 0) throw std::runtime_error("X server did not start");
  return text.substr(0, end);
}

bool AcceptsClients(const std::string& display_name) {
  return WaitUntil([&] {
    Display* d = XOpenDisplay(display_name.c_str());
    if (d != nullptr) XCloseDisplay(d);
    return d != nullptr;
  });
}

// Starts a server that writes its display number to the file descriptor named by the
// "{fd}" argument (-displayfd), and returns ":N" once it accepts clients.
std::string StartServer(ChildProcess& process, std::vector<std::string> argv,
                        std::map<std::string, std::string> environment) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  for (std::string& argument : argv) {
    if (argument == "{fd}") argument = std::to_string(fds[1]);
  }
  process.Start({std::move(argv), std::move(environment), "", ""});
  close(fds[1]);
  std::string display_name;
  try {
    display_name = ":" + ReadDisplayNumber(fds[0]);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
  if (!AcceptsClients(display_name)) throw std::runtime_error("X server does not accept clients");
  return display_name;
}

Window WindowProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && count == 1) value = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return value;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A window manager is running once the root names a check window that names itself.
bool WindowManagerAnnounced(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  auto previous = XSetErrorHandler(IgnoreErrors);  // the check window may still be coming
  const Window check =
      WindowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
  const bool ok =
      check != None && WindowProperty(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return ok;
}

// Openbox names its check window before its event loop runs, and a window mapped in that
// gap can go unmanaged; a probe window that gets a frame shows the loop is taking requests.
bool WindowManagerManagesWindows(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(display, probe);
  XSync(display, False);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const bool managed = WaitUntil(
      [&] {
        int count = 0;
        Atom* atoms = XListProperties(display, probe, &count);
        bool found = false;
        for (int i = 0; i < count; ++i) found = found || atoms[i] == extents;
        if (atoms != nullptr) XFree(atoms);
        return found;
      },
      std::chrono::milliseconds(2000));
  XDestroyWindow(display, probe);
  XCloseDisplay(display);
  return managed;
}

// A compositing manager holds the screen's _NET_WM_CM_S0 selection.
bool Composited(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
  const bool owned = XGetSelectionOwner(display, selection) != None;
  XCloseDisplay(display);
  return owned;
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen, int dpi) {
  display_name_ = StartServer(process_,
                              {"/usr/bin/Xvfb", "-displayfd", "{fd}", "-screen", "0", screen,
                               "-dpi", std::to_string(dpi), "-nolisten", "tcp", "-noreset"},
                              {});
}

XvfbServer::~XvfbServer() { process_.Stop(); }

XephyrServer::XephyrServer(const std::string& host_display, const std::vector<std::string>& options)
    : host_display_(host_display) {
  std::vector<std::string> argv{"/usr/bin/Xephyr", "-displayfd", "{fd}",    "-dpi", "96",
                                "-nolisten",       "tcp",        "-noreset"};
  argv.insert(argv.end(), options.begin(), options.end());
  display_name_ = StartServer(process_, std::move(argv), {{"DISPLAY", host_display}});
}

XephyrServer::~XephyrServer() { process_.Stop(); }

// The host has no window manager: Xephyr's windows are the root's only children.
void XephyrServer::ResizeScreen(int width, int height) {
  Display* host = XOpenDisplay(host_display_.c_str());
  if (host == nullptr) throw std::runtime_error("no host display");
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(host, DefaultRootWindow(host), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(host, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      XResizeWindow(host, children[i], static_cast<unsigned>(width), static_cast<unsigned>(height));
    }
  }
  if (children != nullptr) XFree(children);
  XSync(host, False);
  XCloseDisplay(host);
}

namespace {

std::string ModeName(const Rect& monitor) {
  return "tavrik-" + std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
}

// A 60 Hz mode of that size, named by ModeName; its line a quarter longer than the picture,
// as Xorg asks of a monitor that takes no reduced blanking.
std::string Modeline(const Rect& monitor) {
  const int h = monitor.width, v = monitor.height, h_total = h + h / 4 + 16, v_total = v + 30;
  const double clock_mhz = h_total * v_total * 60 / 1e6;
  return "  Modeline \"" + ModeName(monitor) + "\" " + std::to_string(clock_mhz) + " " +
         std::to_string(h) + " " + std::to_string(h + 48) + " " + std::to_string(h + 80) + " " +
         std::to_string(h_total) + " " + std::to_string(v) + " " + std::to_string(v + 3) + " " +
         std::to_string(v + 9) + " " + std::to_string(v_total) + "\n";
}

// No input devices (XTest's own remain), no console switching; a frame buffer as large as the
// monitors' bounding box, and the monitors' modes, which Xorg offers only when the screen
// names them.
std::string DummyXorgConfig(const std::vector<Rect>& monitors) {
  int width = 0, height = 0;
  std::string modelines, modes;
  for (const Rect& m : monitors) {
    width = std::max(width, m.x + m.width);
    height = std::max(height, m.y + m.height);
    modelines += Modeline(m);
    modes += " \"" + ModeName(m) + "\"";
  }
  const int video_ram_kb = width * height * 4 / 1024 + 4096;
  return "Section \"ServerFlags\"\n"
         "  Option \"DontVTSwitch\" \"true\"\n"
         "  Option \"AutoAddDevices\" \"false\"\n"
         "  Option \"AutoEnableDevices\" \"false\"\n"
         "EndSection\n"
         "Section \"Device\"\n  Identifier \"card\"\n  Driver \"dummy\"\n"
         "  VideoRam " + std::to_string(video_ram_kb) + "\nEndSection\n"
         "Section \"Monitor\"\n  Identifier \"monitor\"\n"
         "  HorizSync 5.0 - 1000.0\n  VertRefresh 5.0 - 200.0\n" + modelines + "EndSection\n"
         "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"card\"\n"
         "  Monitor \"monitor\"\n  DefaultDepth 24\n"
         "  SubSection \"Display\"\n    Depth 24\n    Modes" + modes + "\n    Virtual " +
         std::to_string(width) + " " + std::to_string(height) +
         "\n  EndSubSection\nEndSection\n";
}

std::string OutputName(std::size_t index) { return "DUMMY" + std::to_string(index); }

// The dummy driver's outputs DUMMY0, DUMMY1...: each but the first given its mode, which the
// first has from the configuration (xrandr adds one mode a run), then each its mode and place,
// the first made primary.
std::vector<std::vector<std::string>> XrandrRuns(const std::vector<Rect>& monitors) {
  std::vector<std::vector<std::string>> runs;
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    runs.push_back({"/usr/bin/xrandr", "--addmode", OutputName(i), ModeName(monitors[i])});
  }
  std::vector<std::string> place{"/usr/bin/xrandr"};
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Rect& m = monitors[i];
    place.insert(place.end(), {"--output", OutputName(i), "--mode", ModeName(m), "--pos",
                               std::to_string(m.x) + "x" + std::to_string(m.y)});
    if (i == 0) place.push_back("--primary");
  }
  runs.push_back(place);
  // The outputs as connected to the clients that read RandR's current state without a probe,
  // as Wine 10 does: a mode set connects an output of the dummy driver, but RandR tells so
  // only after its next probe, which a plain query makes. Without it a borderless Wine window
  // over the second monitor stayed unmapped, not taken for fullscreen, until some other
  // client's query probed.
  runs.push_back({"/usr/bin/xrandr", "--query"});
  return runs;
}

}  // namespace

DummyXorgServer::DummyXorgServer(const std::vector<Rect>& monitors) {
  const auto config = folder_.path() / "xorg.conf";
  WriteFile(config, DummyXorgConfig(monitors));
  const auto config_folder = folder_.path() / "xorg.conf.d";  // none of the system's snippets
  std::filesystem::create_directory(config_folder);
  display_name_ = StartServer(
      process_,
      {"/usr/lib/xorg/Xorg", "-displayfd", "{fd}", "-config", config.string(), "-configdir",
       config_folder.string(), "-logfile", (folder_.path() / "Xorg.log").string(),
       "-dpi", "96", "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts"},
      {});
  const auto said = folder_.path() / "xrandr.out";
  for (const auto& argv : XrandrRuns(monitors)) {
    ChildProcess xrandr({argv, {{"DISPLAY", display_name_}}, "", said.string()});
    int status = -1;
    if (!xrandr.WaitForExit(status, kStartTimeoutMs) || status != 0) {
      throw std::runtime_error("xrandr could not set the monitors of " + display_name_ + ": " +
                               ReadFile(said).value_or(""));
    }
  }
}

DummyXorgServer::~DummyXorgServer() { process_.Stop(); }

Openbox::Openbox(const std::string& display_name) {
  process_.Start({{"/usr/bin/openbox", "--sm-disable", "--config-file", TAVRIK_OPENBOX_CONFIG},
                  {{"DISPLAY", display_name}},
                  "",
                  ""});
  if (!WaitUntil([&] {
        return WindowManagerAnnounced(display_name) && WindowManagerManagesWindows(display_name);
      })) {
    throw std::runtime_error("openbox did not start");
  }
}

Openbox::~Openbox() { process_.Stop(); }

CompositingXfwm4::CompositingXfwm4(const std::string& display_name) : display_name_(display_name) {
  // xfwm4 keeps its settings in xfconfd, which it reaches on a session bus of its own; both
  // end with it, in its process group.
  auto environment = GtkEnvironment();
  environment.erase("DBUS_SESSION_BUS_ADDRESS");
  process_.Start({{"/usr/bin/dbus-run-session", "--", "/usr/bin/xfwm4", "--compositor=on",
                   "--vblank=off", "--sm-client-disable"},
                  environment,
                  home_.path().string(),
                  ""});
  if (!WaitUntil([&] {
        return WindowManagerAnnounced(display_name) && WindowManagerManagesWindows(display_name) &&
               Composited(display_name);
      })) {
    throw std::runtime_error("xfwm4 did not start compositing");
  }
}

// xfconfd writes xfwm4's settings as it ends, after xfwm4: waited for, or it writes them
// into the home about to be removed, which it makes anew.
CompositingXfwm4::~CompositingXfwm4() { process_.StopWithItsGroup(); }

std::map<std::string, std::string> CompositingXfwm4::GtkEnvironment() const {
  const std::string home = home_.path().string();
  return {{"DISPLAY", display_name_},
          {"HOME", home},
          {"XDG_CONFIG_HOME", home + "/config"},
          {"XDG_CACHE_HOME", home + "/cache"},
          {"XDG_DATA_HOME", home + "/data"},
          {"XDG_RUNTIME_DIR", home},
          // No accessibility bus and no settings daemon to ask, and no bus started to ask them.
          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus"},
          {"NO_AT_BRIDGE", "1"},
          {"GSETTINGS_BACKEND", "memory"},
          {"GDK_BACKEND", "x11"},
          {"GDK_SCALE", "1"}};
}

}  // namespace e2e
