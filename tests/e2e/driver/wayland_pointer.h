// A pointer device made up by a Wayland client: wlroots' virtual pointer (sway) or KDE's
// fake input (KWin). The compositor treats its events as a mouse's; its keys, made up by
// wlroots' virtual keyboard or the same fake input, as a keyboard's.
#pragma once

#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;
struct org_kde_kwin_fake_input;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct xkb_keymap;
struct xkb_state;

namespace e2e {

enum class PointerProtocol { kWlrVirtualPointer, kKdeFakeInput };

class WaylandPointer {
 public:
  // Connects to the compositor's socket (a full path); throws std::runtime_error when it
  // cannot connect or does not offer the protocol. Positions are in an output of that size.
  WaylandPointer(const std::string& socket_path, PointerProtocol protocol, int width, int height);
  ~WaylandPointer();
  WaylandPointer(const WaylandPointer&) = delete;
  WaylandPointer& operator=(const WaylandPointer&) = delete;

  // Each returns after a round trip, once the compositor has handled the event.
  void MoveTo(int x, int y);
  // An X button number (1 left, 2 middle, 3 right).
  void Button(unsigned int x_button, bool pressed);
  // A key by its Linux code (KEY_LEFTSHIFT), on a US keyboard; throws std::runtime_error
  // where the compositor offers no keyboard of the kind.
  void Key(unsigned int linux_key, bool pressed);

  // What the registry offers; filled while connecting.
  void Offer(wl_registry* registry, unsigned int name, const char* interface, unsigned int version);

 private:
  void RoundTrip();
  void StartKeyboard();

  PointerProtocol protocol_;
  int width_, height_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_virtual_pointer_manager_v1* wlr_manager_ = nullptr;
  zwlr_virtual_pointer_v1* wlr_pointer_ = nullptr;
  org_kde_kwin_fake_input* fake_input_ = nullptr;
  unsigned int fake_input_version_ = 0;
  zwp_virtual_keyboard_manager_v1* keyboard_manager_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;  // made, with its keymap, at the start
  xkb_keymap* xkb_keymap_ = nullptr;
  xkb_state* xkb_state_ = nullptr;  // the modifiers its keys hold
};

}  // namespace e2e
