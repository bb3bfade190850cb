// A private X server (Xvfb) and a real window manager (openbox) on it, for one test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/x_session.h"

namespace e2e {

class XvfbServer {
 public:
  // Picks a free display number itself (-displayfd) and returns once clients can connect.
  XvfbServer(const std::string& screen = "1280x1024x24", int dpi = 96);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display_name() const { return display_name_; }  // ":N"
  // Ends the server now, as a crash or a closed remote session would.
  void Stop() { process_.Stop(); }

 private:
  ChildProcess process_;
  std::string display_name_;
};

// A Xephyr nested in a host X server, for what Xvfb cannot show: several Xinerama heads
// ("+xinerama -screen 1280x800 -screen 1280x600"), or a screen whose size changes under
// RandR ("-resizeable -screen 1920x1080"). It runs at 96 dpi.
class XephyrServer {
 public:
  XephyrServer(const std::string& host_display, const std::vector<std::string>& options);
  ~XephyrServer();
  XephyrServer(const XephyrServer&) = delete;
  XephyrServer& operator=(const XephyrServer&) = delete;

  const std::string& display_name() const { return display_name_; }
  // Resizes the host window of a resizeable screen, as a user resizes a nested desktop; the
  // nested screen takes the new size and RandR announces it.
  void ResizeScreen(int width, int height);

 private:
  std::string host_display_;
  ChildProcess process_;
  std::string display_name_;
};

// Monitors that are RandR outputs, each with a mode and a place of its own as a graphics
// card's are, the first one primary: Xorg on its dummy driver, at 96 dpi. Wine 10 tells
// monitors apart by RandR's outputs alone, and Xvfb and Xephyr have but one.
class DummyXorgServer {
 public:
  explicit DummyXorgServer(const std::vector<Rect>& monitors);
  ~DummyXorgServer();
  DummyXorgServer(const DummyXorgServer&) = delete;
  DummyXorgServer& operator=(const DummyXorgServer&) = delete;

  const std::string& display_name() const { return display_name_; }

 private:
  TempFolder folder_;  // its configuration and its log
  ChildProcess process_;
  std::string display_name_;
};

class Openbox {
 public:
  // Returns once openbox has announced itself on the root window (_NET_SUPPORTING_WM_CHECK).
  explicit Openbox(const std::string& display_name);
  ~Openbox();
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;

 private:
  ChildProcess process_;
};

// xfwm4 with its compositor: a window manager that lists _GTK_FRAME_EXTENTS as supported while
// a compositing manager runs, so that GTK draws its own title bar with a shadow around it.
// Its settings are its defaults, and its files stay in a folder of its own.
class CompositingXfwm4 {
 public:
  // Returns once xfwm4 manages windows and composites the screen.
  explicit CompositingXfwm4(const std::string& display_name);
  ~CompositingXfwm4();
  CompositingXfwm4(const CompositingXfwm4&) = delete;
  CompositingXfwm4& operator=(const CompositingXfwm4&) = delete;

  // The environment for a GTK program on this desktop: the same folder, no session bus.
  std::map<std::string, std::string> GtkEnvironment() const;

 private:
  TempFolder home_;
  std::string display_name_;
  ChildProcess process_;
};

}  // namespace e2e
