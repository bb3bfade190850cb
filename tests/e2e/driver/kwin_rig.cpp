// KWin 5 on its virtual back-end, on a session bus of its own: the pointer is KDE's fake input,
// screenshots come from its ScreenShot2 D-Bus interface.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "driver/compositor_rig.h"
#include "driver/files.h"
#include "driver/kwin_outputs.h"
#include "driver/kwin_screenshot.h"
#include "driver/kwin_seat_rig.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/wayland_pointer.h"

namespace e2e {
namespace {

constexpr char kSocket[] = "tavrik-kwin";

class KWinRig : public KWinSeatRig {
 public:
  explicit KWinRig(const KWinOptions& options)
      : folder_(getuid()), bus_(folder_) {
    for (const char* program : {"/usr/bin/kwin_wayland"}) {
      if (access(SystemFile(program).c_str(), X_OK) != 0)
        throw CompositorUnavailable(std::string(program) + " missing");
    }
    runtime_folder_ = folder_.runtime();
    wayland_socket_ = kSocket;
    // The installed binary carries a file capability, which some sandboxes refuse to exec; a
    // plain copy runs anywhere, and only under its own name does it find its platform plugin.
    const auto binary = folder_.path() / "bin" / "kwin_wayland";
    std::filesystem::create_directory(binary.parent_path());
    std::filesystem::copy_file(SystemFile("/usr/bin/kwin_wayland"), binary);
    const auto ready = folder_.path() / "run" / "x-display";
    // KWin starts this once its Xwayland is up, with what its clients need.
    const std::string report = "sh -c 'printf \"%s\\n%s\\n\" \"$DISPLAY\" \"$XAUTHORITY\" > " +
                               ready.string() + ".new && mv " + ready.string() + ".new " +
                               ready.string() + "'";
    auto env = folder_.Environment();
    env["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1";
    if (options.data_dirs) {
      env["XDG_DATA_DIRS"] = GrantKWinInterfacesToThisProgram(folder_) + ":" + *options.data_dirs;
    } else {
      env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1";
    }
    env["QT_QPA_PLATFORM"] = "";
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_.address();
    process_.Start(
        {{binary.string(), "--virtual", "--xwayland", "--no-lockscreen", "--no-global-shortcuts",
          "--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--scale",
          DecimalText(options.scale), "--output-count", std::to_string(options.outputs), "--socket",
          kSocket, report},
         env,
         folder_.path().string(),
         folder_.log()});
    x_display_ = WaitForLine(ready);
    if (x_display_.empty()) throw CompositorUnavailable("KWin did not start: " + folder_.LogTail());
    std::ifstream lines(ready);
    std::string ignored;
    std::getline(lines, ignored);
    std::getline(lines, x_authority_);
    TakeSeat(x_display_, kWidth, kHeight);
  }

  ~KWinRig() override {
    LeaveSeat();
    StopCompositor(process_);
  }

  Screenshot Capture() override {
    return TriedUntilTaken([&] { return CaptureKWinWorkspace(bus_.address()); });
  }
  Screenshot CaptureArea(const Rect& area) override {
    return TriedUntilTaken([&] { return CaptureKWinArea(bus_.address(), area); });
  }
  void SetScale(double scale) override { SetKWinOutputScale(WaylandSocketPath(), scale); }

 private:
  // KWin cancels a screenshot when an output comes or goes while it takes it, and after an
  // output's change it reloads its effects, the screenshot's D-Bus object among them, which is
  // missing for a moment: the next try shows the new outputs.
  template <class Take>
  static Screenshot TriedUntilTaken(Take&& take) {
    std::optional<Screenshot> shot;
    std::string why;
    WaitUntil([&] {
      try {
        shot = take();
        return true;
      } catch (const std::runtime_error& e) {
        why = e.what();
        if (!IsPassing(why)) throw;
        return false;
      }
    });
    if (!shot) throw std::runtime_error(why);
    return *shot;
  }
  static bool IsPassing(const std::string& why) {
    return why.find("Cancelled") != std::string::npos ||
           why.find("No such object path") != std::string::npos;
  }

  RigFolder folder_;
  SessionBus bus_;
  ChildProcess process_;
};

}  // namespace

std::string GrantKWinInterfacesToThisProgram(const RigFolder& folder) {
  const auto share = folder.path() / "share";
  std::filesystem::create_directories(share / "applications");
  std::ofstream(share / "applications" / "tavrik-e2e-pointer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Pointer\nNoDisplay=true\nExec="
      << std::filesystem::read_symlink("/proc/self/exe").string()
      << "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,kde_output_management_v2\n";
  return share.string();
}

int KWinMajorVersion() { return CompositorVersion(CompositorKind::kKWin) / 100; }

std::string KWinScaleLimit(double scale) {
  return KWinMajorVersion() >= 6 ? NestedKWinScaleLimit(scale) : "";
}

std::unique_ptr<Compositor> StartKWin() { return StartKWin(KWinOptions{}); }

std::unique_ptr<Compositor> StartKWin(const KWinOptions& options) {
  if (KWinMajorVersion() >= 6) return StartNestedKWin(options);
  return std::make_unique<KWinRig>(options);
}

}  // namespace e2e
