// A private X server (Xvfb) and a real window manager (openbox) on it, for one test.
#pragma once

#include <string>
#include <vector>

#include "driver/process.h"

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

}  // namespace e2e
