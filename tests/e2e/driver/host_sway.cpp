#include "driver/host_sway.h"

#include <unistd.h>

#include <cctype>
#include <stdexcept>

#include "driver/files.h"

namespace e2e {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

uid_t SwayUser() { return getuid() == 0 ? kNobody : getuid(); }

std::vector<std::string> SwayCommand(const std::filesystem::path& config) {
  std::vector<std::string> argv{"/usr/bin/sway", "-c", config.string()};
  if (getuid() == 0) {
    argv.insert(argv.begin(),
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  return argv;
}

std::string SwayIpcSocket(const std::string& runtime_folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(runtime_folder, error)) {
    if (entry.path().filename().string().starts_with("sway-ipc.")) return entry.path().string();
  }
  return "";
}

// "P6\n<width> <height>\n255\n" and three bytes a pixel.
Screenshot ReadGrimPpm(const std::filesystem::path& file) {
  const std::string data = ReadFile(file).value_or("");
  std::filesystem::remove(file);
  std::size_t pos = 0;
  auto token = [&] {
    while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    const std::size_t start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    return data.substr(start, pos - start);
  };
  if (token() != "P6") throw std::runtime_error("grim wrote no PPM");
  Screenshot shot;
  shot.width = std::stoi(token());
  shot.height = std::stoi(token());
  token();  // the largest value, 255
  ++pos;    // the one white space before the pixels
  const std::size_t count = static_cast<std::size_t>(shot.width) * shot.height;
  if (data.size() < pos + count * 3) throw std::runtime_error("grim's picture is short");
  shot.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + pos + i * 3);
    shot.pixels[i] = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
  return shot;
}

HostSway::HostSway(const std::string& settings) : folder_(SwayUser()) {
  const auto config = folder_.path() / "sway.conf";
  WriteFile(config, settings +
                        "default_border none\n"
                        "default_floating_border none\n"
                        "for_window [title=\".*\"] floating enable\n"
                        "xwayland disable\n");
  auto env = folder_.Environment();
  env["WLR_BACKENDS"] = "headless";
  env["WLR_LIBINPUT_NO_DEVICES"] = "1";
  env["WLR_RENDERER"] = "pixman";
  process_.Start({SwayCommand(config), env, folder_.path().string(), folder_.log()});
  const std::string socket = WaitForWaylandSocket(folder_.runtime());
  if (socket.empty()) {
    throw CompositorUnavailable("the outer sway did not start: " + folder_.LogTail());
  }
  socket_path_ = folder_.runtime() + "/" + socket;
}

HostSway::~HostSway() { StopCompositor(process_); }

bool HostSway::Command(const std::string& command) {
  ChildProcess swaymsg(
      {{"/usr/bin/swaymsg", "-s", SwayIpcSocket(folder_.runtime()), command}, {}, "", ""});
  int status = -1;
  return swaymsg.WaitForExit(status, 20000) && status == 0;
}

Screenshot HostSway::Grim(const std::string& area) {
  const auto file = folder_.path() / "shot.ppm";
  std::vector<std::string> argv{"/usr/bin/grim", "-t", "ppm"};
  if (!area.empty()) argv.insert(argv.end(), {"-g", area});
  argv.push_back(file.string());
  const std::string runtime = folder_.runtime();
  ChildProcess grim({argv,
                     {{"XDG_RUNTIME_DIR", runtime},
                      {"WAYLAND_DISPLAY", socket_path_.substr(runtime.size() + 1)},
                      {"DISPLAY", ""}},
                     "",
                     ""});
  int status = -1;
  if (!grim.WaitForExit(status, 20000) || status != 0) throw std::runtime_error("grim failed");
  return ReadGrimPpm(file);
}

}  // namespace e2e
