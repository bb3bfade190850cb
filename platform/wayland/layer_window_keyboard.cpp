// The keyboard the watch never asks for. KWin 5.27 makes a clicked window the active one
// whether or not it takes keys: a press on the watch's layer surface, which asks for no
// keyboard, first gives it the keyboard's focus (Window::getMouseCommand and
// Workspace::takeActivity, then LayerShellV1Window::takeFocus, which activates it unasked), and
// the window a person types into loses it until clicked. Neither the end of the menu's grab nor
// a keyboard mode asked for and taken back gives it back there; an active window that goes away
// does (Workspace::removeWaylandWindow activates the one before it in the focus chain), so the
// watch maps its surface again once the press is over. sway and KWin 6 give the watch no
// keyboard but for the moment it asks for one during a press, and see none of this.
#include <gtk/gtk.h>

#include "platform/wayland/layer_window.h"

namespace tavrik::wayland {
namespace {

constexpr unsigned kButtons =
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;

}  // namespace

// The compositor tells the focus before the press that brought it; the keyboard the watch asks
// for, and any its menu takes, come while the press is handled.
int LayerWindow::OnFocusIn(GtkWidget*, GdkEvent*, LayerWindow* self) {
  if (!self->pressing_) {
    self->keyboard_unasked_ = true;
    self->GiveBackKeyboardSoon();
  }
  return FALSE;
}

int LayerWindow::OnFocusOut(GtkWidget*, GdkEvent*, LayerWindow* self) {
  if (!self->pressing_) self->keyboard_unasked_ = false;
  return FALSE;
}

// Once the events that came with it are handled: the press, and with it any menu or drag.
void LayerWindow::GiveBackKeyboardSoon() {
  if (give_back_keyboard_ != 0 || !keyboard_unasked_) return;
  give_back_keyboard_ = g_idle_add(
      +[](gpointer data) {
        auto* self = static_cast<LayerWindow*>(data);
        self->give_back_keyboard_ = 0;
        self->GiveBackKeyboard();
        return G_SOURCE_REMOVE;
      },
      this);
}

// Not while a press is handled (a menu or a drag runs inside it, on this surface) nor while a
// button is held: a surface mapped again would lose them. Then at the release.
void LayerWindow::GiveBackKeyboard() {
  if (!keyboard_unasked_ || !shown_ || pressing_ || stand_in_) return;
  GdkWindow* shown = gtk_widget_get_window(window_);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (shown == nullptr || pointer == nullptr) return;
  GdkModifierType state{};
  gdk_window_get_device_position(shown, pointer, nullptr, nullptr, &state);
  if ((state & kButtons) != 0) return;
  keyboard_unasked_ = false;
  Hide();
  Show();
}

}  // namespace tavrik::wayland
