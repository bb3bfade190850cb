// One test's desktop for the Windows build: a private Xvfb with openbox, and tavrik.exe run
// by Wine from a folder of its own (so the test owns its Tavrik.ini) at a frozen time.
#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/x_server.h"
#include "driver/x_session.h"

namespace e2e {

// The local time every Wine process of the test sees, standing still.
inline constexpr char kWineFrozenTime[] = "2004-05-06 10:10:15";
inline constexpr char kWineFrozenTooltip[] = "2004/05/06 10:10:15";

class WineDesktop {
 public:
  WineDesktop();
  ~WineDesktop();
  WineDesktop(const WineDesktop&) = delete;
  WineDesktop& operator=(const WineDesktop&) = delete;

  // Starts tavrik.exe with the given Tavrik.ini beside it (none if empty) and waits for its
  // window; returns it.
  Window StartTavrik(const std::string& ini_text = "");
  std::filesystem::path IniPath() const { return folder_.path() / "Tavrik.ini"; }
  std::string LogText() const;

  XSession& session() { return *session_; }

 private:
  // Every test gets a wineserver of its own, started with the test's display and clock.
  void StopWineServer();

  XvfbServer xvfb_;
  Openbox openbox_;
  std::unique_ptr<XSession> session_;
  TempFolder folder_;
  ChildProcess tavrik_;
};

}  // namespace e2e
