// One test's desktop: a private Xvfb with openbox, and the Linux build of Tavrik started
// from a folder of its own (so the test owns its Tavrik.ini) at a faked time.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/x_server.h"
#include "driver/x_session.h"

namespace e2e {

// The faked clock starts here and runs on; the tests read back which second they saw.
inline constexpr char kFakeStart[] = "@2004-05-06 10:10:15";

// Where follow mode parks the watch over a window with that outer rectangle: centred on it,
// 4 pixels above it, worked out in twips as the watch does (15 to the pixel, 375 wide).
Rect WatchParkedOver(const Rect& outer);
std::string Describe(const std::optional<Rect>& rect);

class LinuxDesktop {
 public:
  LinuxDesktop();
  ~LinuxDesktop();

  // Starts Tavrik with the given Tavrik.ini beside it (none if empty) and waits for its
  // window; returns it.
  Window StartTavrik(const std::string& ini_text = "");
  std::filesystem::path IniPath() const { return folder_.path() / "Tavrik.ini"; }
  std::string LogText() const;

  XSession& session() { return *session_; }
  const std::string& display_name() const { return xvfb_.display_name(); }

 private:
  XvfbServer xvfb_;
  Openbox openbox_;
  std::unique_ptr<XSession> session_;
  TempFolder folder_;
  ChildProcess tavrik_;
};

}  // namespace e2e
