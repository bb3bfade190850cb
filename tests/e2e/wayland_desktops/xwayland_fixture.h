// What the suites of the Linux build under Xwayland stand on: one compositor per suite (sway,
// KWin or mutter) with its Xwayland, a desktop-type X window of one colour behind the watch
// that tells of the presses it gets, plain X windows of other programs, and the watch started
// from a settings file of the case's own on a faked clock, read back from the screen.
#pragma once

#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "driver/files.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_session.h"
#include "golden_picture.h"
#include "watch_expectations.h"

namespace e2e {

inline constexpr int kWidth = Compositor::kWidth, kHeight = Compositor::kHeight;
inline constexpr std::uint32_t kBackdropColour = 0x4A7A3C;

// Xwayland's release as its X server tells it: 24.1.6 is 12401006.
inline int XwaylandMajor(Display* display) { return XVendorRelease(display) / 100000 % 100; }

// True once a button press has reached the window since the last call that returned true.
inline bool TakeButtonPress(XSession& x, Window window) {
  XEvent event;
  bool pressed = false;
  while (XCheckTypedWindowEvent(x.display(), window, ButtonPress, &event)) pressed = true;
  return pressed;
}

// A desktop-type X window over the whole output in one colour: what lies behind the watch,
// and the window beneath that a press outside its outline must reach.
class Backdrop {
 public:
  explicit Backdrop(XSession& x) : x_(x) {
    Display* d = x.display();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = kBackdropColour;
    attributes.event_mask = ButtonPressMask;
    window_ = XCreateWindow(d, x.root(), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    Atom desktop = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&desktop), 1);
    XStoreName(d, window_, "backdrop");
    XMapWindow(d, window_);
    x.Sync();
  }
  ~Backdrop() {
    XDestroyWindow(x_.display(), window_);
    x_.Sync();
  }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  bool TakePress() { return TakeButtonPress(x_, window_); }

 private:
  XSession& x_;
  Window window_;
};

// A plain X window of another program in one colour, which tells of the presses it gets. Of
// a fixed size, every window manager here frames it and lets it float; resizable, sway tiles
// it and the others put it where it asks, and it can go fullscreen (mutter refuses that to a
// window of a fixed size).
class XClient {
 public:
  enum class Size { kFixed, kResizable };
  XClient(XSession& x, const Rect& client, Size size = Size::kFixed,
          std::uint32_t colour = 0xD0D0D0)
      : x_(x) {
    Display* d = x.display();
    window_ = XCreateSimpleWindow(d, x.root(), client.x, client.y, client.width, client.height, 0,
                                  0, colour);
    XSelectInput(d, window_, ButtonPressMask);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = client.x;
    hints.y = client.y;
    hints.width = client.width;
    hints.height = client.height;
    if (size == Size::kFixed) {
      hints.flags = USPosition | PMinSize | PMaxSize;
      hints.min_width = hints.max_width = client.width;
      hints.min_height = hints.max_height = client.height;
    }
    XSetWMNormalHints(d, window_, &hints);
    XStoreName(d, window_, "Editor");
    XMapWindow(d, window_);
    x.Sync();
  }
  ~XClient() {
    XDestroyWindow(x_.display(), window_);
    x_.Sync();
  }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  Window id() const { return window_; }
  bool TakePress() { return TakeButtonPress(x_, window_); }

 private:
  XSession& x_;
  Window window_;
};

// A native Wayland window of one colour beneath the watch, wherever the compositor puts it
// (sway tiles it beside the backdrop), which tells of the presses it gets, one a line:
// "press <button> <x> <y>", the place in the window.
inline constexpr std::uint32_t kNativeColour = 0x2F4FB0;
class NativeWindow {
 public:
  NativeWindow(Compositor& compositor, std::filesystem::path log)
      : compositor_(compositor),
        log_(std::move(log)),
        process_({{TAVRIK_SOLID_WINDOW, "Beneath", "2F4FB0", "400", "300"},
                  EnvironmentOf(compositor),
                  "",
                  log_.string()}) {}
  // Where the screen shows it, at least 100 x 100, once it does; nothing if it never does.
  std::optional<Rect> WaitShown() {
    std::optional<Rect> shown;
    const bool ok = WaitUntil([&] {
      shown = compositor_.Capture().BoxOf(kNativeColour);
      return shown && shown->width >= 100 && shown->height >= 100;
    });
    return ok ? shown : std::nullopt;
  }
  std::string Presses() const { return LinesStartingWith(log_, "press "); }
  std::string Told() const { return ReadFile(log_).value_or(""); }

 private:
  static std::map<std::string, std::string> EnvironmentOf(Compositor& compositor) {
    auto env = compositor.WaylandClientEnvironment();
    env["GDK_BACKEND"] = "wayland";
    return env;
  }
  Compositor& compositor_;
  std::filesystem::path log_;
  ChildProcess process_;
};

inline std::string IniAt(int x_pixels, int y_pixels, const std::string& more = "") {
  return "[LOCATION]\r\nX=" + TwipsText(x_pixels) + "\r\nY=" + TwipsText(y_pixels) + "\r\n" + more;
}

class XwaylandTest : public SharedCompositorTest {
 protected:
  static constexpr char kFakeStartTime[] = "@2004-05-06 10:10:15 x0.1";

  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    x_ = std::make_unique<XSession>(compositor().x_display());
    PointerAway();
    // sway 1.10 with Xwayland 24.1 now and then never shows an X window it was given (twice in
    // about ten runs of the suites): the backdrop is mapped afresh.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      backdrop_.reset();
      backdrop_ = std::make_unique<Backdrop>(*x_);
      shown = WaitUntil([&] { return Shot().At(kWidth / 2, kHeight / 2) == kBackdropColour; },
                        std::chrono::seconds(10));
    }
    ASSERT_TRUE(shown) << "the backdrop does not show";
  }
  void TearDown() override {
    if (IsSkipped()) return;
    StopTavrik();
    backdrop_.reset();
  }

  Screenshot Shot() { return compositor().Capture(); }
  void PointerAway() { compositor().MovePointer(kWidth - 3, kHeight - 3); }
  // The pointer comes to rest there as a hand brings it, its last step within the spot.
  // Xwayland 24 keeps the motion of the step that brings the pointer onto a window, and
  // applies it once more at the next button: a press straight after a jump of (11, 15) onto
  // the watch went to (11, 15) further on, outside the outline, under sway 1.10.
  void PointAt(int x, int y) {
    compositor().MovePointer(x - 1, y - 1);
    compositor().MovePointer(x, y);
  }

  // The environment of the watch as the desktop session starts it: its X display, the
  // session's runtime folder, the zone and the faked clock.
  std::map<std::string, std::string> TavrikEnvironment(const std::string& faketime) {
    auto env = compositor().XClientEnvironment();
    env.insert(
        {{"TZ", "UTC"},
         {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
         {"FAKETIME", faketime},
         {"XDG_RUNTIME_DIR", compositor().WaylandClientEnvironment().at("XDG_RUNTIME_DIR")}});
    return env;
  }
  std::filesystem::path Executable() const { return folder_.path() / "tavrik"; }
  Window StartTavrik(const std::string& ini, const std::string& faketime = kFakeStartTime) {
    std::filesystem::copy_file(TAVRIK_EXECUTABLE, Executable(),
                               std::filesystem::copy_options::overwrite_existing);
    WriteFile(IniPath(), ini);
    tavrik_.Start(
        {{Executable().string()}, TavrikEnvironment(faketime), folder_.path().string(), ""});
    const auto window = x_->WaitForWindowByTitle("Tavrik");
    if (!window) throw std::runtime_error("no Tavrik window shown");
    return *window;
  }
  void StopTavrik() {
    tavrik_.Stop();
    WaitUntil([&] { return !x_->FindWindowByTitle("Tavrik"); });
  }
  std::filesystem::path IniPath() const { return folder_.path() / "Tavrik.ini"; }
  Rect WatchAt(Window watch) { return x_->Geometry(watch).value_or(Rect{}); }

  // Waits for the screen to show the golden watch at `area`, its pixels n x n blocks; the
  // differences at the deadline otherwise.
  std::string GoldenShownAt(const GoldenWatch& golden, const Rect& area, int n = 1) {
    std::string differences;
    WaitUntil([&] {
      differences =
          golden::Text(golden::Differences(golden.picture, Shot().Crop(area), area.width, n));
      return differences.empty();
    });
    return differences;
  }

  std::unique_ptr<XSession> x_;
  std::unique_ptr<Backdrop> backdrop_;
  TempFolder folder_;
  ChildProcess tavrik_;
};

}  // namespace e2e
