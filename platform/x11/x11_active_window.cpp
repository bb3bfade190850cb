#include "platform/x11/x11_active_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/x11_error_trap.h"

namespace tavrik::x11 {
namespace {

// Window managers put a client in a frame or two; a deeper tree is no frame of theirs.
constexpr int kDeepestFrame = 16;

}  // namespace

ActiveWindowWatch::ActiveWindowWatch(Display* display)
    : display_(display),
      desktop_(display),
      net_active_window_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      net_wm_name_(XInternAtom(display, "_NET_WM_NAME", False)),
      wm_name_(XA_WM_NAME),
      net_frame_extents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False)),
      gtk_frame_extents_(XInternAtom(display, "_GTK_FRAME_EXTENTS", False)),
      net_wm_state_(XInternAtom(display, "_NET_WM_STATE", False)) {
  const Window root = DefaultRootWindow(display_);
  // Added to whatever the program already hears from the root window.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root, &attributes);
  XSelectInput(display_, root, attributes.your_event_mask | PropertyChangeMask);
  Fl::add_system_handler(OnSystemEvent, this);
}

ActiveWindowWatch::~ActiveWindowWatch() { Fl::remove_system_handler(OnSystemEvent); }

Window ActiveWindowWatch::Active() {
  if (active_stale_) {
    // Cleared before the read: a change made while it travels sends an event of its own.
    active_stale_ = false;
    const Window now = desktop_.ActiveWindow();
    // A gone window's number can come back on a new one, which the window manager names anew.
    if (now != active_ || gone_) {
      active_ = now;
      Watch(now);
    }
  }
  if (chain_stale_) Watch(active_);
  return active_;
}

void ActiveWindowWatch::ReadTitle(Window window, std::string& title) {
  if (!Cached(window)) {
    // Our own windows bear the titles FLTK gave them: the watch, active after a hover, is
    // known by its caption without asking the server.
    const Fl_Window* own = window == None ? nullptr : fl_find(window);
    if (own != nullptr) {
      title.assign(own->label() != nullptr ? own->label() : "");
    } else {
      title = desktop_.Title(window);
    }
    return;
  }
  if (title_stale_) {
    title_stale_ = false;
    title_ = desktop_.Title(window);
  }
  title.assign(title_);
}

std::optional<PixelRect> ActiveWindowWatch::VisibleFrame(Window window) {
  // Our own windows draw no shadow around themselves.
  if (!Cached(window)) return desktop_.OuterRect(window);
  if (rect_stale_) {
    rect_stale_ = false;
    rect_ = desktop_.OuterRect(window);
    if (rect_) rect_ = FrameWithin(*rect_, desktop_.GtkFrameExtents(window));
  }
  return rect_;
}

bool ActiveWindowWatch::ActiveFullscreen() {
  const Window active = Active();
  if (!Cached(active)) return desktop_.HasState(active, "_NET_WM_STATE_FULLSCREEN");
  if (fullscreen_stale_) {
    fullscreen_stale_ = false;
    fullscreen_ = desktop_.HasState(active, "_NET_WM_STATE_FULLSCREEN");
  }
  return fullscreen_;
}

// Listens to the window and to each of its frames up to the root. The listening starts before
// anything is read, so no change after the reads goes unheard.
void ActiveWindowWatch::Watch(Window window) {
  const bool was_watching = !chain_.empty();
  gone_ = false;
  title_stale_ = rect_stale_ = fullscreen_stale_ = true;
  chain_stale_ = false;
  // Any of these windows may be gone already: their errors end in the trap, and each walk
  // step below waits for its reply, which comes after the errors of the requests before it.
  ErrorTrap trap(display_);
  for (Window w : chain_) XSelectInput(display_, w, NoEventMask);
  chain_.clear();
  // Our own windows' masks are FLTK's, and the root's is the whole program's.
  const Window root = DefaultRootWindow(display_);
  if (window == None || window == root || fl_find(window) != nullptr) {
    if (was_watching) XSync(display_, False);
    return;
  }
  // The window's title, both its extents, its place.
  long mask = PropertyChangeMask | StructureNotifyMask;
  for (Window w = window; chain_.size() < kDeepestFrame; mask = StructureNotifyMask) {
    XSelectInput(display_, w, mask);
    chain_.push_back(w);
    Window tree_root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, w, &tree_root, &parent, &children, &count)) {
      if (w == window) {
        Gone();
      } else {
        chain_stale_ = true;  // a frame went while the walk passed; walk again next time
      }
      return;
    }
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) return;
    w = parent;
  }
}

// What a read of a destroyed window finds.
void ActiveWindowWatch::Gone() {
  gone_ = true;
  title_.clear();
  rect_.reset();
  fullscreen_ = false;
  title_stale_ = rect_stale_ = fullscreen_stale_ = false;
}

bool ActiveWindowWatch::Watching(Window window) const {
  return std::find(chain_.begin(), chain_.end(), window) != chain_.end();
}

void ActiveWindowWatch::Notice(const XEvent& event) {
  const Window about = event.xany.window;  // the window the event was selected on
  if (event.type == PropertyNotify) {
    const Atom property = event.xproperty.atom;
    if (about == DefaultRootWindow(display_)) {
      if (property == net_active_window_) {
        active_stale_ = true;
        Changed();
      }
    } else if (!chain_.empty() && about == chain_.front()) {
      if (property == net_wm_name_ || property == wm_name_) title_stale_ = true;
      if (property == net_frame_extents_ || property == gtk_frame_extents_) rect_stale_ = true;
      if (property == net_wm_state_) {
        fullscreen_stale_ = true;
        Changed();
      }
    }
    return;
  }
  if (!Watching(about)) return;
  switch (event.type) {
    case DestroyNotify:
      if (about == active_) {
        Gone();
      } else {
        chain_stale_ = rect_stale_ = true;
      }
      break;
    case ReparentNotify:  // framed, unframed or framed anew
      chain_stale_ = rect_stale_ = true;
      break;
    case ConfigureNotify:  // moved or resized, really or by the window manager's word
    case GravityNotify:
    case MapNotify:
    case UnmapNotify:
      rect_stale_ = true;
      break;
    default:
      return;
  }
  Changed();
}

// FLTK sees the event too: it is not consumed.
int ActiveWindowWatch::OnSystemEvent(void* event, void* self) {
  static_cast<ActiveWindowWatch*>(self)->Notice(*static_cast<const XEvent*>(event));
  return 0;
}

}  // namespace tavrik::x11
