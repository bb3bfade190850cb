#include "platform/wayland/keyboard_peek.h"

#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <string>

namespace tavrik::wayland {
namespace {

KeyboardPeek& Peek(void* data) { return *static_cast<KeyboardPeek*>(data); }

const wl_keyboard_listener kListener{
    +[](void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
      Peek(data).OnKeymap(format, fd, size);
    },
    +[](void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { Peek(data).OnEnter(); },
    +[](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    +[](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    +[](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
        std::uint32_t, std::uint32_t) { Peek(data).OnModifiers(depressed, latched); },
    +[](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

// Shift's bit in the modifiers the compositor sends with this keymap; none where the keymap
// cannot be read.
std::uint32_t ShiftMask(const char* text) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
  if (context == nullptr) return 0;
  xkb_keymap* keymap = xkb_keymap_new_from_string(context, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  std::uint32_t mask = 0;
  if (keymap != nullptr) {
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    if (shift != XKB_MOD_INVALID && shift < 32) mask = 1u << shift;
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(context);
  return mask;
}

}  // namespace

std::unique_ptr<KeyboardPeek> KeyboardPeek::Open(wl_display* display, wl_seat* seat) {
  if (display == nullptr || seat == nullptr) return nullptr;
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapped = static_cast<wl_seat*>(wl_proxy_create_wrapper(seat));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  wl_keyboard* keyboard = wl_seat_get_keyboard(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  std::unique_ptr<KeyboardPeek> peek(new KeyboardPeek(display, queue, keyboard));
  wl_keyboard_add_listener(keyboard, &kListener, peek.get());
  return peek;
}

KeyboardPeek::KeyboardPeek(wl_display* display, wl_event_queue* queue, wl_keyboard* keyboard)
    : display_(display), queue_(queue), keyboard_(keyboard) {}

KeyboardPeek::~KeyboardPeek() {
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  wl_event_queue_destroy(queue_);
}

void KeyboardPeek::OnKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      const std::string text(static_cast<const char*>(map),
                             strnlen(static_cast<const char*>(map), size));
      munmap(map, size);
      shift_mask_ = ShiftMask(text.c_str());
    }
  }
  close(fd);
}

void KeyboardPeek::OnModifiers(std::uint32_t depressed, std::uint32_t latched) {
  shift_ = ((depressed | latched) & shift_mask_) != 0;
}

bool KeyboardPeek::ShiftHeld(GtkWindow* window, wl_surface* surface) {
  entered_ = shift_ = false;
  // sway gives the keyboard at once only to a layer above the windows: a watch on the desktop
  // asks from the top layer for that moment, the same commit taking it back.
  const GtkLayerShellLayer layer = gtk_layer_get_layer(window);
  // (A layer changed in place needs version 2 of the protocol; before it, one more commit.)
  const bool below =
      (layer == GTK_LAYER_SHELL_LAYER_BOTTOM || layer == GTK_LAYER_SHELL_LAYER_BACKGROUND) &&
      gtk_layer_get_protocol_version() >= 2;
  if (below) gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_TOP);
  // gtk-layer-shell sends the request at once and leaves the commit to GTK's next frame, which
  // is too late for this press: committed here, outside GTK's drawing, where no buffer of its
  // waits to be committed.
  gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
  wl_surface_commit(surface);
  // The compositor sends the keyboard's enter and modifiers before it answers the roundtrip.
  const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
  gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  if (below) gtk_layer_set_layer(window, layer);
  wl_surface_commit(surface);
  wl_display_flush(display_);
  return answered && entered_ && shift_;
}

}  // namespace tavrik::wayland
