// sway on wlroots' headless back-end with its software renderer: no GPU, no input devices;
// the pointer is a virtual one, screenshots come from grim.
#include <X11/Xlib.h>
#include <unistd.h>

#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/compositor_rig.h"
#include "driver/host_sway.h"
#include "driver/process.h"
#include "driver/wayland_pointer.h"

namespace e2e {
namespace {

class SwayRig : public Compositor {
 public:
  explicit SwayRig(bool nested) : Compositor(CompositorKind::kSway), folder_(SwayUser()) {
    for (const char* program : {"/usr/bin/sway", "/usr/bin/grim", "/usr/bin/xhost"}) {
      if (access(SystemFile(program).c_str(), X_OK) != 0)
        throw CompositorUnavailable(std::string(program) + " missing");
    }
    runtime_folder_ = folder_.runtime();
    const auto config = folder_.path() / "sway.conf";
    const auto ready = folder_.path() / "run" / "x-display";
    const std::string output = nested ? "WL-1" : "HEADLESS-1";
    // Its Xwayland lets in the user it runs as only; the tests and the program under test
    // run as the test's user.
    WriteFile(config, "output " + output + " mode " + std::to_string(kWidth) + "x" +
                          std::to_string(kHeight) +
                          " position 0 0 bg #3a6ea5 solid_color\n"
                          "xwayland force\n"
                          "exec sh -c 'xhost +si:localuser:" +
                          CurrentUserName() + " >/dev/null && echo $DISPLAY > " + ready.string() +
                          ".new && mv " + ready.string() + ".new " + ready.string() + "'\n");
    auto env = folder_.Environment();
    if (nested) {
      env["WLR_BACKENDS"] = "wayland";
      // Large enough for the inner's outputs side by side, each a floating window at the size
      // the inner asks: tiled, it would be given the tile's.
      outer_.emplace("output HEADLESS-1 mode 3000x1000 position 0 0\n");
      env["WAYLAND_DISPLAY"] = outer_->socket_path();
    } else {
      env["WLR_BACKENDS"] = "headless";
    }
    env["WLR_LIBINPUT_NO_DEVICES"] = "1";
    env["WLR_RENDERER"] = "pixman";
    process_.Start({SwayCommand(config), env, folder_.path().string(), folder_.log()});
    wayland_socket_ = WaitForWaylandSocket(runtime_folder_);
    x_display_ = WaitForLine(ready);
    if (wayland_socket_.empty() || x_display_.empty()) {
      throw CompositorUnavailable("sway did not start: " + folder_.LogTail());
    }
    // Xwayland ends with its last client and would forget whom it lets in.
    keeper_ = XOpenDisplay(x_display_.c_str());
    if (keeper_ == nullptr) throw CompositorUnavailable("sway's Xwayland lets no one in");
    pointer_ = std::make_unique<WaylandPointer>(
        WaylandSocketPath(), PointerProtocol::kWlrVirtualPointer, kWidth, kHeight);
  }

  ~SwayRig() override {
    pointer_.reset();
    if (keeper_ != nullptr) XCloseDisplay(keeper_);
    StopCompositor(process_);
  }

  Screenshot Capture() override { return Grim({}); }
  Screenshot CaptureArea(const Rect& area) override {
    return Grim({"-g", std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                           std::to_string(area.width) + "x" + std::to_string(area.height)});
  }

  void SetScale(double scale) override {
    std::ostringstream command;
    command.imbue(std::locale::classic());
    command << "output * scale " << scale;
    ChildProcess swaymsg(
        {{"/usr/bin/swaymsg", "-s", SwayIpcSocket(runtime_folder_), command.str()}, {}, "", ""});
    int status = -1;
    if (!swaymsg.WaitForExit(status, 20000) || status != 0) {
      throw std::runtime_error("sway refused " + command.str());
    }
  }
  void MovePointer(int x, int y) override { pointer_->MoveTo(x, y); }
  void PressButton(unsigned int button) override { pointer_->Button(button, true); }
  void ReleaseButton(unsigned int button) override { pointer_->Button(button, false); }
  void PressKey(unsigned int key) override { pointer_->Key(key, true); }
  void ReleaseKey(unsigned int key) override { pointer_->Key(key, false); }

  // The outer sway closes the output's window, whose title wlroots gives as "wlroots - WL-n".
  bool UnplugOutput(const std::string& output) override {
    return outer_ && outer_->Command("[title=\"^wlroots - " + output + "$\"] kill");
  }

 private:
  Screenshot Grim(const std::vector<std::string>& options) {
    const auto file = folder_.path() / "shot.ppm";
    std::vector<std::string> argv{"/usr/bin/grim", "-t", "ppm"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(file.string());
    ChildProcess grim({argv, WaylandClientEnvironment(), "", ""});
    int status = -1;
    if (!grim.WaitForExit(status, 20000) || status != 0) throw std::runtime_error("grim failed");
    return ReadGrimPpm(file);
  }

  std::optional<HostSway> outer_;
  RigFolder folder_;
  ChildProcess process_;
  Display* keeper_ = nullptr;
  std::unique_ptr<WaylandPointer> pointer_;
};

}  // namespace

std::unique_ptr<Compositor> StartSway() { return std::make_unique<SwayRig>(false); }

std::unique_ptr<Compositor> StartNestedSway() { return std::make_unique<SwayRig>(true); }

}  // namespace e2e
