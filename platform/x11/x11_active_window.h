// The active window, its title and the frame a person sees of it, kept from the X server's
// events so that a follow step in a still desktop asks the server nothing.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_desktop.h"

namespace tavrik::x11 {

// What the window manager names active is read again only after the root window says it
// changed; the window's title, place and shadow only after the window, or one of the frames
// around it, says it changed. Our own windows' titles are FLTK's labels, and their rectangles are
// read afresh each time: their event masks are FLTK's.
class ActiveWindowWatch {
 public:
  explicit ActiveWindowWatch(Display* display);
  ~ActiveWindowWatch();
  ActiveWindowWatch(const ActiveWindowWatch&) = delete;
  ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

  Window Active();
  // Into `title`, which keeps its room from one step to the next.
  void ReadTitle(Window window, std::string& title);
  // The outer rectangle less the shadow a client-side-decorated window draws around itself.
  std::optional<PixelRect> VisibleFrame(Window window);
  // Whether the active window's _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
  bool ActiveFullscreen();
  // Called when another window becomes active, or the active one changes its state, place or
  // size, or goes: what depends on the active window is then to be looked at again.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  static int OnSystemEvent(void* event, void* self);
  void Notice(const XEvent& event);
  bool Watching(Window window) const;
  void Watch(Window window);
  void Gone();
  void Changed() {
    if (changed_) changed_();
  }
  bool Cached(Window window) const { return window == active_ && !chain_.empty(); }

  Display* display_;
  Desktop desktop_;
  Atom net_active_window_, net_wm_name_, wm_name_, net_frame_extents_, gtk_frame_extents_,
      net_wm_state_;
  std::function<void()> changed_;

  Window active_ = None;
  bool active_stale_ = true;
  // The active window first, then each window the window manager has put it in, up to the
  // frame that is a child of the root; empty while the active window is not watched.
  std::vector<Window> chain_;
  bool chain_stale_ = false;
  bool gone_ = false;  // destroyed, or never there: the window manager's word was stale
  std::string title_;
  bool title_stale_ = true;
  std::optional<PixelRect> rect_;
  bool rect_stale_ = true;
  bool fullscreen_ = false;
  bool fullscreen_stale_ = true;
};

}  // namespace tavrik::x11
