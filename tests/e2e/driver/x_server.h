// A private X server (Xvfb) and a real window manager (openbox) on it, for one test.
#pragma once

#include <string>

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
