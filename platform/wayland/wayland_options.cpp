// The watch's options on a layer-shell desktop.
#include <gtk/gtk.h>

#include "platform/posix/clicks_back_channel.h"
#include "platform/wayland/wayland_platform.h"

namespace tavrik {

// The compositor tells the keyboard's modifiers only to the client it gives the keyboard to,
// and the watch takes none: GTK's state of the press holds Shift where the compositor told it.
bool WaylandPlatform::ShiftHeld() { return window_ && window_->ShiftAtLastPress(); }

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
