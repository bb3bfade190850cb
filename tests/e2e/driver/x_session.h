// A test's own connection to the X server: finds windows and reads them as the user's
// screen shows them, and drives the real pointer through XTest.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/wait.h"

namespace e2e {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct FrameExtents {
  long left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

enum class ShapeKind { kBounding, kInput };

class XSession {
 public:
  explicit XSession(const std::string& display_name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* display() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }

  // Any window in the tree, override-redirect ones included (tooltips, menus).
  std::vector<Window> AllWindows();
  std::optional<Window> FindWindowByTitle(const std::string& title);
  std::optional<Window> WaitForWindowByTitle(const std::string& title,
                                             std::chrono::milliseconds timeout = kDefaultTimeout);
  // A mapped window of that EWMH type, such as "_NET_WM_WINDOW_TYPE_MENU".
  std::optional<Window> FindViewableWindowOfType(const std::string& type_name);
  // A mapped window whose title passes the filter.
  std::optional<Window> FindViewableWindow(bool (*title_filter)(const std::string&));

  // Properties.
  std::string Title(Window window);  // _NET_WM_NAME, else WM_NAME
  std::optional<std::string> NetWmName(Window window);
  std::optional<std::string> WmName(Window window);
  std::vector<std::string> AtomNames(Window window, const char* property);
  std::vector<long> Cardinals(Window window, const char* property);
  std::optional<FrameExtents> Frame(Window window);
  Window ActiveWindow();
  // Asks the window manager to activate the window, as a pager does.
  void Activate(Window window);
  // Asks the window manager to make the window fullscreen, or no longer (_NET_WM_STATE).
  void SetFullscreen(Window window, bool on);
  // Asks the window manager to move the window's frame there, as a pager or a key binding
  // does (_NET_MOVERESIZE_WINDOW); the window keeps its place inside the frame.
  void MoveFrame(Window window, int x, int y);

  // Geometry: the window's own area in root coordinates, and with its frame.
  std::optional<Rect> Geometry(Window window);
  std::optional<Rect> OuterGeometry(Window window);
  bool Viewable(Window window);

  std::vector<Rect> ShapeRectangles(Window window, ShapeKind kind);
  // 0x00RRGGBB pixels of the screen, row by row.
  std::vector<std::uint32_t> ScreenPixels(const Rect& area);

  // The pointer, as the user moves it.
  void MovePointer(int root_x, int root_y);
  void PressButton(unsigned int button);
  void ReleaseButton(unsigned int button);
  void Click(unsigned int button) {
    PressButton(button);
    ReleaseButton(button);
  }
  // The button let go and the pointer moved on in one go, as a quick hand does: the X server
  // has both before a client can look.
  void ReleaseButtonAndMoveOn(unsigned int button, int root_x, int root_y);
  void PressKey(const char* keysym_name);
  // Holds a key down until it is let go, as a modifier is held through a click.
  void HoldKey(const char* keysym_name);
  void LetGoKey(const char* keysym_name);
  // Holds the modifier down while the key is pressed, as for Alt+F4.
  void PressKeyWith(const char* modifier_keysym_name, const char* keysym_name);
  // Asks the window manager to show the desktop, or to stop, as a panel's button does
  // (_NET_SHOWING_DESKTOP).
  void ShowDesktop(bool on);
  // Asks the window manager to close the window, as its close button or a taskbar does
  // (_NET_CLOSE_WINDOW).
  void RequestClose(Window window);
  // Tells the window where it stands on the screen, as a window manager does with a synthetic
  // ConfigureNotify once it has framed or moved a window.
  void SendPlace(Window window);
  void Sync();

 private:
  Atom AtomNamed(const char* name);
  // An EWMH client message about the window, sent to the root where the window manager hears.
  void AskWindowManager(Window window, const char* message, long l0, long l1);
  std::optional<std::string> TextProperty(Window window, const char* property, Atom type);
  void Walk(Window window, std::vector<Window>& out);

  Display* display_;
};

}  // namespace e2e
