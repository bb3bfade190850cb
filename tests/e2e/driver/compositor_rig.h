// What the three compositor rigs share: a folder holding the compositor's runtime folder,
// home and logs, removed with it; a private session bus; waiting for what a rig writes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "driver/compositor.h"
#include "driver/files.h"
#include "driver/process.h"

namespace e2e {

class RigFolder {
 public:
  // owner: the user the compositor runs as, who gets the runtime folder and the home. Throws
  // CompositorUnavailable where the programs are to run in a system root not made yet.
  explicit RigFolder(uid_t owner);
  std::filesystem::path path() const { return folder_.path(); }
  std::string runtime() const { return (folder_.path() / "run").string(); }
  std::string log() const { return (folder_.path() / "compositor.log").string(); }
  // XDG_RUNTIME_DIR, HOME and the XDG base folders, all inside this folder, so the
  // compositor's settings and caches are its own and go with it; no WAYLAND_DISPLAY.
  std::map<std::string, std::string> Environment() const;
  // The last lines of the compositor's log, for an error message.
  std::string LogTail() const;

 private:
  TempFolder folder_;
};

// A session bus of the compositor's own, its socket in the runtime folder.
class SessionBus {
 public:
  explicit SessionBus(const RigFolder& folder);
  const std::string& address() const { return address_; }

 private:
  ChildProcess process_;
  std::string address_;
};

// Ends the compositor alone first, so that it takes its Xwayland down itself and removes its
// sockets and lock files; then whatever is left of what it started.
void StopCompositor(ChildProcess& compositor);

// Waits for a file the compositor's start command writes once it is up, and returns its
// first line; "" if it has not come.
std::string WaitForLine(const std::filesystem::path& file);

// The name of the Wayland socket in the runtime folder, once there is one; "" if none came.
std::string WaitForWaylandSocket(const std::string& runtime_folder);

// The test's user, as X access lists name users.
std::string CurrentUserName();

// Whether an X client can connect to the display without further credentials.
bool XAccepts(const std::string& display_name);

// A number as Qt and sway read one: "1.5" whatever the locale.
std::string DecimalText(double value);

// KWin offers its fake input and its output management, its checks on, only to the program a
// desktop entry names by its absolute path: that entry for this program, in the rig's folder;
// returns the data folder holding it, for XDG_DATA_DIRS.
std::string GrantKWinInterfacesToThisProgram(const RigFolder& folder);

// The major version of the machine's KWin (`kwin_wayland --version`), 0 if none answers.
int KWinMajorVersion();

std::unique_ptr<Compositor> StartSway();
std::unique_ptr<Compositor> StartKWin();
// KWin 6, which shows what it composes only nested in another compositor here.
std::unique_ptr<Compositor> StartNestedKWin(const KWinOptions& options);
// Why the nested KWin cannot be shown at that scale; "" where it can.
std::string NestedKWinScaleLimit(double scale);
std::unique_ptr<Compositor> StartMutter();

}  // namespace e2e
