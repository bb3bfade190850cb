#include "driver/sway_socket.h"

#include "driver/host_sway.h"
#include "driver/process.h"

namespace e2e {

std::string SwaySocket(const Compositor& compositor) {
  if (compositor.kind() != CompositorKind::kSway) return "";
  return SwayIpcSocket(compositor.WaylandClientEnvironment().at("XDG_RUNTIME_DIR"));
}

bool SwayCommand(const Compositor& compositor, const std::vector<std::string>& request,
                 const std::filesystem::path& reply) {
  std::vector<std::string> argv{"/usr/bin/swaymsg", "-s", SwaySocket(compositor)};
  argv.insert(argv.end(), request.begin(), request.end());
  ChildProcess swaymsg({argv, {}, "", reply.string()});
  int status = -1;
  return swaymsg.WaitForExit(status, 20000) && status == 0;
}

}  // namespace e2e
