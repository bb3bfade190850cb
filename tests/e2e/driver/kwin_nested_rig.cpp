// KWin 6 nested in a headless sway. Without a GPU KWin 6 draws with its software renderer, and
// then its ScreenShot2 interface, an OpenGL effect, is missing: on its virtual back-end nothing
// would show what it composes. On its Wayland back-end each of its outputs is a window of the
// outer sway, into whose shared-memory buffers KWin draws; the outer sway shows each one without
// a border at its output's place in KWin's layout, at the same scale, so grim's picture of the
// outer output holds KWin's device pixels one for one. The pointer is KDE's fake input, as on
// KWin 5; the scale is set as the display settings set it, with kscreen-doctor.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/clear_cursor.h"
#include "driver/compositor_rig.h"
#include "driver/files.h"
#include "driver/host_sway.h"
#include "driver/kwin_seat_rig.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/wayland_pointer.h"

namespace e2e {
namespace {

constexpr char kSocket[] = "tavrik-kwin";
// The outer sway's own background, which shows only where KWin's windows are not (yet).
constexpr std::uint32_t kOuterBackground = 0xFF00FF;

class NestedKWinRig : public KWinSeatRig {
 public:
  explicit NestedKWinRig(const KWinOptions& options)
      : outputs_(options.outputs),
        folder_(getuid()),
        bus_(folder_) {
    for (const char* program : {"/usr/bin/kwin_wayland", "/usr/bin/sway", "/usr/bin/swaymsg",
                                "/usr/bin/grim", "/usr/bin/kscreen-doctor"}) {
      if (access(SystemFile(program).c_str(), X_OK) != 0)
        throw CompositorUnavailable(std::string(program) + " missing");
    }
    if (const std::string limit = NestedKWinScaleLimit(options.scale); !limit.empty()) {
      throw CompositorUnavailable(limit);
    }
    // KWin's outputs have their device pixels at the scale asked; the scale itself is set
    // once it runs, as its Wayland back-end takes no scale of its own on the command line.
    mode_width_ = static_cast<int>(kWidth * options.scale);
    mode_height_ = static_cast<int>(kHeight * options.scale);
    outer_.emplace(OuterSettings(options.scale));
    runtime_folder_ = folder_.runtime();
    wayland_socket_ = kSocket;
    StartKWin(options);
    if (options.scale != 1) ApplyScale(options.scale);
    if (!WaitUntil([&] { return OutputsPlaced(); })) {
      throw CompositorUnavailable("the outer sway does not show KWin's outputs at their places");
    }
    TakeSeat(x_display_, kWidth, kHeight);
    ClearRootCursor();
  }

  ~NestedKWinRig() override {
    LeaveSeat();
    StopCompositor(process_);
  }

  Screenshot Capture() override { return outer_->Grim(); }
  Screenshot CaptureArea(const Rect& area) override {
    return outer_->Grim(std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                        std::to_string(area.width) + "x" + std::to_string(area.height));
  }
  void SetScale(double scale) override {
    if (const std::string limit = NestedKWinScaleLimit(scale); !limit.empty()) {
      throw std::runtime_error(limit);
    }
    ApplyScale(scale);
    if (!WaitUntil([&] { return OutputsPlaced(); })) {
      throw std::runtime_error("the outer sway does not show KWin's outputs at scale " +
                               DecimalText(scale));
    }
  }

 private:
  // KWin names its outputs of this back-end WL-0, WL-1, ... and titles their windows
  // "KDE Wayland Compositor WL-0 — ..." (" - Output disabled" once switched off).
  static std::string WindowOf(int output) {
    return "[title=\"^KDE Wayland Compositor WL-" + std::to_string(output) + "[^0-9]\"]";
  }

  // One output holding KWin's outputs side by side at their scale, each window at its place.
  std::string OuterSettings(double scale) const {
    std::string settings = "output HEADLESS-1 mode " + std::to_string(outputs_ * mode_width_) +
                           "x" + std::to_string(mode_height_) + " position 0 0 scale " +
                           DecimalText(scale) + " bg #ff00ff solid_color\n";
    for (int i = 0; i < outputs_; ++i) {
      settings += "for_window " + WindowOf(i) + " move absolute position " +
                  std::to_string(i * kWidth) + " 0\n";
    }
    return settings;
  }

  void StartKWin(const KWinOptions& options) {
    // A plain copy of the binary, which carries a file capability some sandboxes refuse to
    // exec; under its own name it finds its plugins.
    const auto binary = folder_.path() / "bin" / "kwin_wayland";
    std::filesystem::create_directory(binary.parent_path());
    std::filesystem::copy_file(SystemFile("/usr/bin/kwin_wayland"), binary);
    const auto ready = folder_.path() / "run" / "x-display";
    // KWin starts this once it is up, its Xwayland with it.
    const std::string report =
        "sh -c 'printf \"display=%s\\nauthority=%s\\n\" \"$DISPLAY\" \"$XAUTHORITY\" > " +
        ready.string() + ".new && mv " + ready.string() + ".new " + ready.string() + "'";
    // X clients scaled up by KWin, as KWin 5 does, rather than told the scale and left to draw
    // themselves larger (Plasma 6's default): the rigs and the cases on them place X windows
    // in layout pixels.
    std::filesystem::create_directories(folder_.path() / "home" / ".config");
    WriteFile(folder_.path() / "home" / ".config" / "kdeglobals",
              "[KScreen]\nXwaylandClientsScale=false\n");
    // KWin 6.3 nested stops composing at the first move of a pointer it draws as the outer
    // compositor's cursor (the screen stands still from then on): it draws the cursor into its
    // own picture instead, from a theme whose cursors are clear, which its clients take too.
    client_environment_ = WriteClearCursorTheme(folder_.path());
    WriteFile(folder_.path() / "home" / ".config" / "kcminputrc",
              "[Mouse]\ncursorTheme=" + client_environment_["XCURSOR_THEME"] +
                  "\ncursorSize=" + client_environment_["XCURSOR_SIZE"] + "\n");
    auto env = folder_.Environment();
    env.insert(client_environment_.begin(), client_environment_.end());
    env["KWIN_FORCE_SW_CURSOR"] = "1";
    if (options.data_dirs) {
      env["XDG_DATA_DIRS"] = GrantKWinInterfacesToThisProgram(folder_) + ":" + *options.data_dirs;
      WriteApplicationsMenu();
    } else {
      env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1";
    }
    env["QT_QPA_PLATFORM"] = "";
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_.address();
    process_.Start({{binary.string(), "--wayland-display", outer_->socket_path(), "--xwayland",
                     "--no-lockscreen", "--no-global-shortcuts", "--width",
                     std::to_string(mode_width_), "--height", std::to_string(mode_height_),
                     "--output-count", std::to_string(outputs_), "--socket", kSocket, report},
                    env,
                    folder_.path().string(),
                    folder_.log()});
    if (WaitForLine(ready).empty()) {
      throw CompositorUnavailable("KWin did not start: " + folder_.LogTail());
    }
    std::ifstream lines(ready);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("display=")) x_display_ = line.substr(8);
      if (line.starts_with("authority=")) x_authority_ = line.substr(10);
    }
    // Without /tmp/.X11-unix, for one, KWin runs with no Xwayland and says so in its log.
    if (x_display_.empty()) {
      throw CompositorUnavailable("KWin started no Xwayland: " + folder_.LogTail());
    }
  }

  // KWin 6 finds a client's grant among the applications of KDE's service cache, which lists
  // only those an applications menu takes in: a Plasma session has one of its own (Debian's
  // plasma-workspace), this root none, and without it no desktop entry grants anything. One
  // taking in every entry of the data folders, as the user's own.
  void WriteApplicationsMenu() {
    const auto menus = folder_.path() / "home" / ".config" / "menus";
    std::filesystem::create_directories(menus);
    WriteFile(menus / "applications.menu",
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
              "<Menu>\n  <Name>Applications</Name>\n  <DefaultAppDirs/>\n"
              "  <Include><All/></Include>\n</Menu>\n");
  }

  // X windows that set no cursor of their own show the root window's, which Xwayland draws
  // from X's cursor font, whatever the theme: a clear one of the keeper's, kept while it is.
  void ClearRootCursor() {
    const Window root = DefaultRootWindow(keeper());
    char bits[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(keeper(), root, bits, 1, 1);
    XColor black{};
    const Cursor clear = XCreatePixmapCursor(keeper(), empty, empty, &black, &black, 0, 0);
    XDefineCursor(keeper(), root, clear);
    XFreePixmap(keeper(), empty);
    XFlush(keeper());
  }

  // Every output at that scale, side by side from the left as at the start, and the outer sway
  // at the same scale with each window at its output's new place.
  void ApplyScale(double scale) {
    const int layout_width = static_cast<int>(std::lround(mode_width_ / scale));
    std::vector<std::string> argv{"/usr/bin/kscreen-doctor"};
    for (int i = 0; i < outputs_; ++i) {
      const std::string output = "output.WL-" + std::to_string(i);
      argv.push_back(output + ".scale." + DecimalText(scale));
      argv.push_back(output + ".position." + std::to_string(i * layout_width) + ",0");
    }
    auto env = WaylandClientEnvironment();
    env.insert({{"QT_QPA_PLATFORM", "wayland"},
                {"HOME", folder_.path().string()},
                {"DBUS_SESSION_BUS_ADDRESS", ""}});
    ChildProcess doctor({argv, env, "", ""});
    int status = -1;
    if (!doctor.WaitForExit(status, 30000) || status != 0) {
      throw CompositorUnavailable("kscreen-doctor could not set KWin's scale " +
                                  DecimalText(scale));
    }
    if (!outer_->Command("output HEADLESS-1 scale " + DecimalText(scale))) {
      throw CompositorUnavailable("the outer sway did not take the scale " + DecimalText(scale));
    }
    layout_width_ = layout_width;
  }

  // Each output's window at its output's place, once the outer sway shows them all; a window
  // the outer sway maps or resizes later than its rule runs is put there again.
  bool OutputsPlaced() {
    for (int i = 0; i < outputs_; ++i) {
      outer_->Command(WindowOf(i) + " move absolute position " + std::to_string(i * layout_width_) +
                      " 0");
    }
    return OutputsShown(Capture());
  }

  // Whether every output's corners are KWin's, not the outer sway's background.
  bool OutputsShown(const Screenshot& shot) const {
    if (shot.width != outputs_ * mode_width_ || shot.height != mode_height_) return false;
    for (int i = 0; i < outputs_; ++i) {
      const int left = i * mode_width_, right = left + mode_width_ - 1;
      for (const auto& [x, y] :
           {std::pair{left, 0}, std::pair{right, 0}, std::pair{left, mode_height_ - 1},
            std::pair{right, mode_height_ - 1}}) {
        if (shot.At(x, y) == kOuterBackground) return false;
      }
    }
    return true;
  }

  int outputs_;
  int mode_width_ = kWidth, mode_height_ = kHeight;
  int layout_width_ = kWidth;      // of each output, at its scale
  std::optional<HostSway> outer_;  // before KWin, which it outlives
  RigFolder folder_;
  SessionBus bus_;
  ChildProcess process_;
};

}  // namespace

// KWin 6.3's Wayland back-end aborts at a fractional scale ("wl_surface: error 2: Buffer size
// (1000x625) is not divisible by scale (2)"): the outer sway at that scale asks its surfaces
// for the next whole buffer scale, which its buffers do not divide.
std::string NestedKWinScaleLimit(double scale) {
  if (scale >= 1 && scale == std::floor(scale)) return "";
  return "KWin 6 nested in sway shows whole scales only, not " + DecimalText(scale) +
         ": at a fractional one its Wayland back-end aborts (\"Buffer size is not divisible by "
         "scale\")";
}

std::unique_ptr<Compositor> StartNestedKWin(const KWinOptions& options) {
  return std::make_unique<NestedKWinRig>(options);
}

}  // namespace e2e
