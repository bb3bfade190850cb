// The window manager's view of the desktop, through EWMH and ICCCM properties.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clock/visible_frame.h"
#include "platform/platform.h"

namespace tavrik::x11 {

class Desktop {
 public:
  explicit Desktop(Display* display);

  Window ActiveWindow();
  std::string Title(Window window);
  std::optional<PixelRect> OuterRect(Window window);
  std::vector<Window> ClientWindows();
  struct Extents {
    std::int64_t left = 0, right = 0, top = 0, bottom = 0;
  };
  // The frame the window manager has put around the window, once it has said so.
  std::optional<Extents> FrameExtents(Window window);
  // The shadow a client-side-decorated window draws around its visible frame, once it says so.
  std::optional<InvisibleMargins> GtkFrameExtents(Window window);
  // Asks the window manager to activate the window, as a pager would.
  void Activate(Window window);

  // Asks the window manager to add the states to a mapped window (_NET_WM_STATE messages),
  // or to take them off.
  void AddStates(Window window, const std::vector<const char*>& state_names);
  void RemoveStates(Window window, const std::vector<const char*>& state_names);
  // Whether the window's _NET_WM_STATE holds the state.
  bool HasState(Window window, const char* state_name);
  // _NET_WM_WINDOW_OPACITY, 0xFFFFFFFF opaque, which compositing managers blend the window
  // by; none removes it, which is opaque too.
  void SetOpacity(Window window, std::optional<std::uint32_t> opacity);

  // Properties that must be in place before the window is first mapped.
  void SetInitialStates(Window window, const std::vector<const char*>& state_names);
  void SetWindowType(Window window, const char* type_name);
  // WM_NAME, _NET_WM_NAME and WM_CLASS, which FLTK leaves off an unmanaged window.
  void SetNames(Window window, const std::string& title, const std::string& wm_class);
  void SetIcon(Window window, const IconImage& icon);
  // Motif hints: which frame parts and which window-manager functions the window wants.
  void SetMotifHints(Window window, unsigned long functions, unsigned long decorations);

  static constexpr unsigned long kMotifFunctionMove = 1L << 2;
  static constexpr unsigned long kMotifFunctionClose = 1L << 5;
  static constexpr unsigned long kMotifDecorBorder = 1L << 1;
  static constexpr unsigned long kMotifDecorTitle = 1L << 3;
  static constexpr unsigned long kMotifDecorMenu = 1L << 4;

 private:
  void ChangeStates(Window window, long action, const std::vector<const char*>& state_names);
  Atom AtomNamed(const char* name);
  std::vector<unsigned long> CardinalsOf(Window window, const char* property, Atom type);
  std::optional<std::string> TextOf(Window window, const char* property, Atom type);

  Display* display_;
};

}  // namespace tavrik::x11
