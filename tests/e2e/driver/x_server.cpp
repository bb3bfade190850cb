#include "driver/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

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
  if (end == std::string::npos || end == 0) throw std::runtime_error("Xvfb did not start");
  return text.substr(0, end);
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

}  // namespace

XvfbServer::XvfbServer(const std::string& screen, int dpi) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  process_.Start({{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                   "-dpi", std::to_string(dpi), "-nolisten", "tcp", "-noreset"},
                  {},
                  "",
                  ""});
  close(fds[1]);
  try {
    display_name_ = ":" + ReadDisplayNumber(fds[0]);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  close(fds[0]);
  const bool ready = WaitUntil([&] {
    Display* d = XOpenDisplay(display_name_.c_str());
    if (d != nullptr) XCloseDisplay(d);
    return d != nullptr;
  });
  if (!ready) throw std::runtime_error("Xvfb does not accept clients");
}

XvfbServer::~XvfbServer() { process_.Stop(); }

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

}  // namespace e2e
