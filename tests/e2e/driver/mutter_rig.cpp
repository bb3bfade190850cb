// mutter nested in a private Xvfb, as GNOME's developers run it: its one output is a window
// on the Xvfb, so the pointer is the Xvfb's, driven through XTest, and screenshots are the
// Xvfb's pixels of that window.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <regex>

#include "driver/compositor_rig.h"
#include "driver/patch_window.h"
#include "driver/process.h"
#include "driver/x_server.h"
#include "driver/x_session.h"

namespace e2e {
namespace {

constexpr char kSocket[] = "tavrik-mutter";

class MutterRig : public Compositor {
 public:
  MutterRig() : Compositor(CompositorKind::kMutter), folder_(getuid()), bus_(folder_) {
    for (const char* program : {"/usr/bin/mutter", "/usr/bin/xhost"}) {
      if (access(SystemFile(program).c_str(), X_OK) != 0)
        throw CompositorUnavailable(std::string(program) + " missing");
    }
    runtime_folder_ = folder_.runtime();
    wayland_socket_ = kSocket;
    host_ = std::make_unique<XvfbServer>(std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                         "x24");
    auto env = folder_.Environment();
    env["DISPLAY"] = host_->display_name();
    env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_.address();
    process_.Start({{"/usr/bin/mutter", "--nested", "--wayland", "--wayland-display", kSocket},
                    env,
                    folder_.path().string(),
                    folder_.log()});
    x_display_ = WaitForPublicDisplay();
    x_authority_ = WaitForAuthority();
    if (x_display_.empty() || x_authority_.empty()) {
      throw CompositorUnavailable("mutter did not start: " + folder_.LogTail());
    }
    LetTheTestsIn();
    host_session_ = std::make_unique<XSession>(host_->display_name());
    if (!WaitUntil([&] { return (output_ = OutputWindow()).has_value(); })) {
      throw CompositorUnavailable("mutter shows no output window");
    }
    if (!ShowsAnXWindow()) throw CompositorUnavailable("mutter shows no X window");
  }

  ~MutterRig() override {
    host_session_.reset();
    StopCompositor(process_);
  }

  Screenshot Capture() override {
    Screenshot shot{kWidth, kHeight, host_session_->ScreenPixels(*output_)};
    return shot;
  }
  void MovePointer(int x, int y) override {
    host_session_->MovePointer(output_->x + x, output_->y + y);
  }
  void PressButton(unsigned int button) override { host_session_->PressButton(button); }
  void ReleaseButton(unsigned int button) override { host_session_->ReleaseButton(button); }

 private:
  // mutter names its public X display in its log.
  std::string WaitForPublicDisplay() {
    std::string display;
    const std::regex line("Using public X11 display (:[0-9]+)");
    WaitUntil([&] {
      std::smatch match;
      const std::string log = ReadFile(folder_.log()).value_or("");
      if (std::regex_search(log, match, line)) display = match[1];
      return !display.empty();
    });
    return display;
  }

  std::string WaitForAuthority() {
    std::string file;
    WaitUntil([&] {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(runtime_folder_, error)) {
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
          file = entry.path().string();
        }
      }
      return !file.empty();
    });
    return file;
  }

  // Its Xwayland wants mutter's cookie; the test's user is let in without one, as on sway.
  void LetTheTestsIn() {
    ChildProcess xhost(
        {{"/usr/bin/xhost", "+si:localuser:" + CurrentUserName()}, XClientEnvironment(), "", ""});
    int status = -1;
    if (!xhost.WaitForExit(status, 20000) || status != 0 || !XAccepts(x_display_)) {
      throw CompositorUnavailable("mutter's Xwayland lets no one in");
    }
  }

  // Now and then mutter 48 never shows the first X window mapped after it starts, while the
  // next one shows (5 starts in 12 here; mutter 43 none in 5): a probe is mapped, and another
  // if it is not seen, until one shows; it is gone from the screen before the tests begin.
  bool ShowsAnXWindow() {
    constexpr std::uint32_t kProbeColour = 0x20C040;
    XSession x(x_display_);
    const auto probe_seen = [&] { return Capture().At(kWidth / 2, kHeight / 2) == kProbeColour; };
    for (int attempt = 0; attempt < 3; ++attempt) {
      bool shown = false;
      {
        PatchWindow probe(x, {0, 0, kWidth, kHeight}, kProbeColour);
        shown = WaitUntil(probe_seen, std::chrono::milliseconds(3000));
      }
      if (shown) return WaitUntil([&] { return !probe_seen(); });
    }
    return false;
  }

  // The nested output: the host's one viewable window of the output's size.
  std::optional<Rect> OutputWindow() {
    for (Window window : host_session_->AllWindows()) {
      const auto area = host_session_->Geometry(window);
      if (host_session_->Viewable(window) && area && area->width == kWidth &&
          area->height == kHeight) {
        return area;
      }
    }
    return std::nullopt;
  }

  RigFolder folder_;
  SessionBus bus_;
  std::unique_ptr<XvfbServer> host_;
  ChildProcess process_;
  std::unique_ptr<XSession> host_session_;
  std::optional<Rect> output_;
};

}  // namespace

std::unique_ptr<Compositor> StartMutter() { return std::make_unique<MutterRig>(); }

}  // namespace e2e
