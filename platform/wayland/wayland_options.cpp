// The watch's options on a layer-shell desktop.
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/posix/clicks_back_channel.h"
#include "platform/wayland/keyboard_peek.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_platform.h"

namespace tavrik {

namespace {

// sway, unlike KWin, tells the keyboard's modifiers only to the surface with the keyboard's
// focus, which the watch does not take: a press on it comes without them.
bool ModifiersOnlyWithFocus() {
  const char* sway_socket = std::getenv("SWAYSOCK");
  return sway_socket != nullptr && *sway_socket != '\0';
}

}  // namespace

// GTK's state of the press holds Shift where the compositor told it with the press; where it
// tells the keyboard's modifiers only with the keyboard, the watch takes it for a moment.
bool WaylandPlatform::ShiftHeld() {
  if (!window_) return false;
  if (window_->ShiftAtLastPress()) return true;
  if (!ModifiersOnlyWithFocus()) return false;
  if (!keyboard_peek_) {
    // Asked for only once the seat has a keyboard: wlroots ends a client that asks a seat
    // that never had one.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (seat == nullptr || (gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_KEYBOARD) == 0) {
      return false;
    }
    keyboard_peek_ = wayland::KeyboardPeek::Open(wayland::WlDisplayOf(gdk_display_get_default()),
                                                 gdk_wayland_seat_get_wl_seat(seat));
    if (!keyboard_peek_) return false;
  }
  return window_->PeekShift(*keyboard_peek_);
}

// Layers, unlike X11's states, are kept by the compositor itself: below fullscreen needs no
// watch of the active window.
void WaylandPlatform::SetClockWindowLayer(WindowLayer layer) {
  if (window_) window_->SetLayer(layer);
}

// Wayland tells no keyboard to a surface without focus, so no key held over the watch can
// take the pointer back: a second start does.
void WaylandPlatform::SetClickThrough(bool on) {
  if (window_) window_->SetClickThrough(on);
}

// Both the watch's own buffers and GTK's transparent window are blended by the compositor.
bool WaylandPlatform::CanSetOpacity() { return true; }

void WaylandPlatform::SetClockWindowOpacity(int percent) {
  if (window_) window_->SetOpacity(percent);
}

void WaylandPlatform::ListenForClicksBack(const std::string& key) {
  clicks_back_.reset();
  if (key.empty()) return;
  clicks_back_ = std::make_unique<wayland::ClicksBackWatch>(key, [this] {
    if (events_ != nullptr) events_->OnClicksBackRequest();
  });
}

bool WaylandPlatform::AskForClicksBack(const std::string& key) {
  return posix::AskForClicksBack(key);
}

}  // namespace tavrik
