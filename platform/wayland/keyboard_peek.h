// Whether Shift is held, asked of a compositor that tells the keyboard's modifiers only to the
// surface with the keyboard's focus, whatever surface the pointer presses (sway: wlroots sends
// a press no modifiers, and the watch's layer surface takes no keyboard). For one roundtrip
// the watch asks for the keyboard exclusively, which sway gives a layer surface above the
// windows at once, with the modifiers held (a watch on the desktop asks from the top layer
// for that moment); then it asks for none, and sway gives the keyboard back to the window
// that had it (arrange_layers in sway's desktop/layer_shell.c). A keyboard object of our own
// on a queue of our own hears the modifiers, so GDK's events are neither read early nor out
// of order.
#pragma once

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_seat;
struct wl_surface;
typedef struct _GtkWindow GtkWindow;

namespace tavrik::wayland {

class KeyboardPeek {
 public:
  // None where the seat has no keyboard.
  static std::unique_ptr<KeyboardPeek> Open(wl_display* display, wl_seat* seat);
  ~KeyboardPeek();
  KeyboardPeek(const KeyboardPeek&) = delete;
  KeyboardPeek& operator=(const KeyboardPeek&) = delete;

  // Whether Shift is held now, told by the compositor as it gives `window`'s surface the
  // keyboard; false where it gives none.
  bool ShiftHeld(GtkWindow* window, wl_surface* surface);

  // The keyboard's events (keyboard_peek.cpp's listener).
  void OnKeymap(std::uint32_t format, int fd, std::uint32_t size);
  void OnEnter() { entered_ = true; }
  void OnModifiers(std::uint32_t depressed, std::uint32_t latched);

 private:
  KeyboardPeek(wl_display* display, wl_event_queue* queue, wl_keyboard* keyboard);

  wl_display* display_;
  wl_event_queue* queue_;
  wl_keyboard* keyboard_;
  std::uint32_t shift_mask_ = 1;  // the first real modifier, until the keymap says
  bool entered_ = false;
  bool shift_ = false;
};

}  // namespace tavrik::wayland
