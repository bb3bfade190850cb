// The watch's options on its layer surface.
#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include "platform/wayland/keyboard_peek.h"
#include "platform/wayland/layer_window.h"

namespace tavrik::wayland {
namespace {

// sway and KWin stack fullscreen windows above the top layer and below the overlay, and every
// window above the bottom layer, which lies above the background.
GtkLayerShellLayer ShellLayer(WindowLayer layer) {
  switch (layer) {
    case WindowLayer::kBelowFullscreen:
      return GTK_LAYER_SHELL_LAYER_TOP;
    case WindowLayer::kOnDesktop:
      return GTK_LAYER_SHELL_LAYER_BOTTOM;
    case WindowLayer::kAboveAll:
      break;
  }
  return GTK_LAYER_SHELL_LAYER_OVERLAY;
}

}  // namespace

void LayerWindow::SetLayer(WindowLayer layer) {
  layer_ = layer;
  gtk_layer_set_layer(GTK_WINDOW(window_), ShellLayer(layer));
  // KWin 5.27 keeps a shown surface in the layer it was mapped in, whatever layer it asks for
  // later (measured: the watch stayed over a window after going to the bottom layer); mapped
  // again, it takes the new one at once.
  if (shown_) {
    Hide();
    Show();
  }
}

void LayerWindow::SetClickThrough(bool on) {
  click_through_ = on;
  ApplyInputRegion();
  // GTK sends a new input region with the window's next frame.
  gtk_widget_queue_draw(window_);
}

void LayerWindow::SetOpacity(int percent) {
  if (percent == opacity_) return;
  opacity_ = percent;
  Rebuild(Whole());
  if (stand_in_) stand_in_->SetOpacity(percent);
}

bool LayerWindow::ShiftAtLastPress() const { return (last_press_state_ & GDK_SHIFT_MASK) != 0; }

bool LayerWindow::PeekShift(KeyboardPeek& peek) {
  GdkWindow* shown = gtk_widget_get_window(window_);
  if (!shown_ || shown == nullptr) return false;
  wl_surface* surface = gdk_wayland_window_get_wl_surface(shown);
  return surface != nullptr && peek.ShiftHeld(GTK_WINDOW(window_), surface);
}

}  // namespace tavrik::wayland
