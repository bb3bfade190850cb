// The one interface between Tavrik's portable core and the operating system.
// Each back-end (platform/win32, platform/x11, platform/wayland) implements Platform; the core
// implements ClockEvents and never sees a native header.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrik {

// Positions and sizes are kept in twips, as the settings file holds them.
inline constexpr double kTwipsPerInch = 1440;

struct LocalTime {
  int year = 0;         // four digits
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59
  int millisecond = 0;  // 0..999, for phasing the tick to the clock
};

// Outer edges in screen pixels; right and bottom are exclusive.
struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// One monitor of the desktop, in screen pixels.
struct Monitor {
  PixelRect rect;
  bool primary = false;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// A picture as 0x00RRGGBB values, row by row from the top-left corner.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const PixelImage&, const PixelImage&) = default;
};

// Identifies a top-level window of any program; 0 means "none".
using WindowRef = std::uintptr_t;

// A region handed to the window system; the back-end says what it holds.
class NativeRegion {
 public:
  virtual ~NativeRegion() = default;
};

// One entry of a popup menu as the back-end shows it.
struct MenuEntry {
  int id = 0;           // returned by PopupMenu when chosen; 0 for separators and submenus
  std::string caption;  // UTF-8; "-" is a separator line
  bool checked = false;
  std::vector<MenuEntry> children;  // non-empty: a cascading submenu
  bool enabled = true;              // false: shown greyed, never chosen
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// Where the clock window stands among the other windows.
enum class WindowLayer {
  kAboveAll,         // above every normal window, as the watch always was
  kBelowFullscreen,  // above normal windows, but not over a fullscreen active window
                     // on the watch's monitor
  kOnDesktop,        // below normal windows, above the desktop's background
};

// A label of the About box: position and size in twips within the client area.
struct DialogLabel {
  float left = 0, top = 0, width = 0, height = 0;
  std::string text;        // UTF-8
  std::string font_face;   // "" for the dialog's default font
  double font_points = 0;  // 0 for the default size
  bool bold = false;
  int charset = 0;  // Win32 charset: 0 ANSI, 128 Shift-JIS
};

// A line of the About box, in twips within the client area.
struct DialogLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::optional<std::uint32_t> colour;  // colour value r + 256g + 65536b; none: window-text colour
  int width_pixels = 1;
};

struct DialogButton {
  float left = 0, top = 0, width = 0, height = 0;
  std::string caption;
  bool is_default = false;
};

// A 32 x 32 icon: colours as 0x00RRGGBB plus a transparency mask (true = transparent).
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<bool> transparent;
};

struct AboutBoxLayout {
  std::string caption;
  float client_width = 0;   // twips
  float client_height = 0;  // twips
  DialogButton ok;
  std::vector<DialogLabel> labels;
  std::vector<DialogLine> lines;
  float image_left = 0, image_top = 0;  // twips; the icon at its natural size
  const IconImage* icon = nullptr;
};

// What the core handles; the back-end calls these from its event loop.
class ClockEvents {
 public:
  virtual ~ClockEvents() = default;
  virtual void OnTimer() = 0;                // Timer event of Timer1
  virtual void OnMouseDown(int button) = 0;  // MouseDown of BGBG: 1 left, 2 right, 4 middle
  virtual void OnMouseMove() = 0;            // MouseMove of BGBG
  // The monitors changed: one came or went, or a resolution or density changed.
  virtual void OnDisplayChange() = 0;
  // The system asks the watch to close: the window manager's close, Alt+F4, the session's end.
  virtual void OnCloseRequest() = 0;
  // A second start of Tavrik with the same settings file asked this click-through watch, over
  // the channel ListenForClicksBack opened, to take the pointer again.
  virtual void OnClicksBackRequest() {}
};

// What the settings file needs of the system; small enough for test programs to provide.
class SettingsAccess {
 public:
  virtual ~SettingsAccess() = default;
  // The folder that holds Tavrik.ini (normally the executable's), and its path separator.
  virtual std::string SettingsFolder() = 0;
  virtual char PathSeparator() = 0;  // '\\' on Windows, '/' elsewhere
  // The profile calls: the value is copied into buffer, at most size - 1 bytes, NUL-terminated;
  // the empty text when the file, section or key is missing.
  virtual void GetPrivateProfileString(const std::string& section, const std::string& key,
                                       std::span<char> buffer, const std::string& path) = 0;
  // Replaces or adds the key, creating file and section when missing; failures stay silent.
  virtual void WritePrivateProfileString(const std::string& section, const std::string& key,
                                         const std::string& value, const std::string& path) = 0;
  // Between these calls the file may be read once and every key served from that reading:
  // the startup sequence sees one state of the file. A write goes to the file as always.
  virtual void HoldSettingsReading() {}
  virtual void ReleaseSettingsReading() {}
};

class Platform : public SettingsAccess {
 public:
  // Screen.
  // The connected monitors, exactly one of them marked primary; the whole screen when the
  // system tells of no monitors.
  virtual std::vector<Monitor> Monitors() = 0;
  virtual double TwipsPerPixelX() = 0;  // 15 at 96 dots per inch
  virtual double TwipsPerPixelY() = 0;
  // Dots per inch of the monitor that holds the clock window: the desktop's scale setting.
  virtual double ClockWindowDpi() = 0;

  // The clock window: created hidden and frameless, titled "Tavrik", no taskbar button.
  virtual void CreateClockWindow(ClockEvents& events) = 0;
  virtual PixelRect ClockWindowRect() = 0;  // outer edges in screen pixels
  virtual void SetClockWindowSize(PixelSize size) = 0;
  virtual void MoveClockWindow(PixelPoint top_left) = 0;
  virtual void ShowClockWindowTopMost() = 0;  // shows it, above normal windows
  // Painted from the top-left, each pixel as a factor x factor block.
  virtual void ShowPicture(const PixelImage& picture, int factor) = 0;
  virtual void SetToolTip(const std::string& text) = 0;
  virtual void SetWindowIcon(const IconImage& icon) = 0;

  // Outline: the region data block (RGNDATA layout); null when no region could be made.
  virtual std::unique_ptr<NativeRegion> ExtCreateRegion(std::span<const std::byte> rgndata) = 0;
  // Makes the region the clock window's shape and input area; false on failure.
  virtual bool SetWindowRgn(std::unique_ptr<NativeRegion> region) = 0;

  // Timer1 as a one-shot timer: StartTimer arms one tick `delay` from now, replacing a
  // waiting one; StopTimer drops it. The core re-arms it on every tick, from the clock.
  virtual void StartTimer(std::chrono::milliseconds delay) = 0;
  virtual void StopTimer() = 0;
  virtual void ProcessMessages() = 0;  // handle everything waiting, then return

  // Follow mode's view of the desktop.
  virtual WindowRef ForegroundWindow() = 0;
  // At most max_bytes of the window's title, into the caller's string: the follow step reads
  // one every tick, and a string that already has room takes no memory.
  virtual void ReadWindowTitle(WindowRef window, std::size_t max_bytes, std::string& title) = 0;
  // The window's outer edges, less any margin around its visible frame that shows nothing, a
  // shadow or an invisible border, where the system or the window says so.
  virtual std::optional<PixelRect> WindowOuterRect(WindowRef window) = 0;
  virtual void ActivateWindowTitled(const std::string& title) = 0;

  // Lets the user drag the clock window with the left button; returns once it is released.
  virtual void DragClockWindow() = 0;

  // Shows the entries at the mouse pointer, within the monitor under it; returns the chosen entry's
  // id, or 0 when dismissed.
  virtual int PopupMenu(const std::vector<MenuEntry>& entries) = 0;
  // Shows the About box modally, without owner, centred on the monitor that holds the clock
  // window; returns when closed.
  virtual void ShowAboutModal(const AboutBoxLayout& layout) = 0;
  // A message box with only an OK button and no icon, centred like the About box; returns
  // when OK is pressed.
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;

  // Whether Shift was held at the mouse event being handled: the extended menu's key.
  virtual bool ShiftHeld() { return false; }

  // The watch's options, each one applied at once, before or after the window is shown. A
  // back-end that lacks one keeps the window as ShowClockWindowTopMost makes it.
  virtual void SetClockWindowLayer(WindowLayer /*layer*/) {}
  // On: every press on the watch goes to whatever lies beneath it. Where the system tells the
  // keyboard to a window without focus, Ctrl+Shift held with the pointer over the watch lets
  // it take the pointer for as long as they are held, so its menu can turn this off again.
  virtual void SetClickThrough(bool /*on*/) {}
  // Whether the desktop can show the watch translucent (on X11, a compositing manager runs).
  virtual bool CanSetOpacity() { return false; }
  // The whole watch, hands included, at percent of full opacity (100 opaque); the outline
  // stays as SetWindowRgn made it.
  virtual void SetClockWindowOpacity(int /*percent*/) {}
  // The way back from click-through. While listening, a second start with the same key (the
  // settings file's path) reaches this watch through a channel of this user's session alone,
  // and the back-end calls ClockEvents::OnClicksBackRequest; "" stops listening.
  virtual void ListenForClicksBack(const std::string& /*key*/) {}
  // Asks a watch listening with this key to take the pointer again; true when one was asked.
  virtual bool AskForClicksBack(const std::string& /*key*/) { return false; }

  // Local date and time.
  virtual LocalTime Now() = 0;

  // Runs the event loop until EndProgram.
  virtual int Run() = 0;
  // Ends the program at once: no further event runs.
  [[noreturn]] virtual void EndProgram() = 0;
};

}  // namespace tavrik
