// A headless sway that shows another compositor's outputs as its windows, and what the sway
// rigs share: who sway runs as, how it is started, its IPC socket, grim's pictures.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/compositor.h"
#include "driver/compositor_rig.h"
#include "driver/process.h"

namespace e2e {

// sway refuses to run as root: there it runs as nobody, elsewhere as the test's user.
uid_t SwayUser();
// The command that starts sway with that configuration as that user.
std::vector<std::string> SwayCommand(const std::filesystem::path& config);
// The IPC socket of the sway whose runtime folder that is; "" before it has one.
std::string SwayIpcSocket(const std::string& runtime_folder);
// grim's binary PPM, which is removed once read.
Screenshot ReadGrimPpm(const std::filesystem::path& file);

// The outer sway, on wlroots' headless back-end with its software renderer and no input
// devices, no Xwayland and no borders: every window floats where the configuration puts it.
class HostSway {
 public:
  // settings: lines of sway's configuration, its output HEADLESS-1 among them.
  explicit HostSway(const std::string& settings);
  ~HostSway();
  HostSway(const HostSway&) = delete;
  HostSway& operator=(const HostSway&) = delete;

  // What a client of it connects to: the socket's full path.
  const std::string& socket_path() const { return socket_path_; }
  // One of swaymsg's commands; false if sway refused it.
  bool Command(const std::string& command);
  // What the output shows in its device pixels, or the area given in its layout pixels
  // ("x,y wxh", as grim's -g takes it).
  Screenshot Grim(const std::string& area = "");

 private:
  RigFolder folder_;
  ChildProcess process_;
  std::string socket_path_;
};

}  // namespace e2e
