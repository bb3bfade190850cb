#include "driver/wayland_pointer.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <cstring>
#include <stdexcept>

#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace e2e {
namespace {

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
  static_cast<WaylandPointer*>(data)->Offer(registry, name, interface, version);
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};

std::uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t LinuxButton(unsigned int x_button) {
  switch (x_button) {
    case 2:
      return BTN_MIDDLE;
    case 3:
      return BTN_RIGHT;
    default:
      return BTN_LEFT;
  }
}

}  // namespace

WaylandPointer::WaylandPointer(const std::string& socket_path, PointerProtocol protocol, int width,
                               int height)
    : protocol_(protocol), width_(width), height_(height) {
  display_ = wl_display_connect(socket_path.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to " + socket_path);
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  RoundTrip();
  if (protocol_ == PointerProtocol::kWlrVirtualPointer) {
    if (wlr_manager_ == nullptr) throw std::runtime_error("no zwlr_virtual_pointer_manager_v1");
    wlr_pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(wlr_manager_, seat_);
    // The seat has its keyboard from the start, as a desktop's has: a client finds it there
    // when it starts, not only after the first key.
    if (keyboard_manager_ != nullptr) StartKeyboard();
  } else {
    if (fake_input_ == nullptr) throw std::runtime_error("no org_kde_kwin_fake_input");
    org_kde_kwin_fake_input_authenticate(fake_input_, "tavrik tests", "drives the pointer");
  }
  RoundTrip();
}

WaylandPointer::~WaylandPointer() {
  if (keyboard_ != nullptr) zwp_virtual_keyboard_v1_destroy(keyboard_);
  if (xkb_state_ != nullptr) xkb_state_unref(xkb_state_);
  if (xkb_keymap_ != nullptr) xkb_keymap_unref(xkb_keymap_);
  if (keyboard_manager_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyboard_manager_));
  if (wlr_pointer_ != nullptr) zwlr_virtual_pointer_v1_destroy(wlr_pointer_);
  if (wlr_manager_ != nullptr) zwlr_virtual_pointer_manager_v1_destroy(wlr_manager_);
  if (fake_input_ != nullptr) org_kde_kwin_fake_input_destroy(fake_input_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

void WaylandPointer::Offer(wl_registry* registry, unsigned int name, const char* interface,
                           unsigned int version) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
    seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    wlr_manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    keyboard_manager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3) {
    // Version 3 brought the absolute motion, 4 the keys.
    fake_input_version_ = std::min(version, 4u);
    fake_input_ = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_input_version_));
  }
}

void WaylandPointer::RoundTrip() {
  if (wl_display_roundtrip(display_) < 0) throw std::runtime_error("compositor connection lost");
}

void WaylandPointer::MoveTo(int x, int y) {
  if (wlr_pointer_ != nullptr) {
    // wlroots turns the place into a fraction of the extent and back: 207 of 800 comes back as
    // 206.99999999999997, which sway 1.10 (wlroots 0.18) hands on to an X client as 206. A
    // quarter into the pixel lands on it whether the way back floors or rounds.
    constexpr int kSteps = 4;
    zwlr_virtual_pointer_v1_motion_absolute(
        wlr_pointer_, NowMs(), static_cast<uint32_t>(x * kSteps + 1),
        static_cast<uint32_t>(y * kSteps + 1), static_cast<uint32_t>(width_ * kSteps),
        static_cast<uint32_t>(height_ * kSteps));
    zwlr_virtual_pointer_v1_frame(wlr_pointer_);
  } else {
    org_kde_kwin_fake_input_pointer_motion_absolute(fake_input_, wl_fixed_from_int(x),
                                                    wl_fixed_from_int(y));
  }
  RoundTrip();
}

void WaylandPointer::Button(unsigned int x_button, bool pressed) {
  const uint32_t state =
      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
  if (wlr_pointer_ != nullptr) {
    zwlr_virtual_pointer_v1_button(wlr_pointer_, NowMs(), LinuxButton(x_button), state);
    zwlr_virtual_pointer_v1_frame(wlr_pointer_);
  } else {
    org_kde_kwin_fake_input_button(fake_input_, LinuxButton(x_button), state);
  }
  RoundTrip();
}

}  // namespace e2e

namespace e2e {

void WaylandPointer::Key(unsigned int linux_key, bool pressed) {
  const uint32_t state = pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
  if (protocol_ == PointerProtocol::kKdeFakeInput) {
    if (fake_input_version_ < 4) throw std::runtime_error("no keys in org_kde_kwin_fake_input");
    org_kde_kwin_fake_input_keyboard_key(fake_input_, linux_key, state);
    RoundTrip();
    return;
  }
  if (keyboard_ == nullptr) StartKeyboard();
  zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), linux_key, state);
  // wlroots takes the modifiers a virtual keyboard holds from the keyboard itself, not from
  // its keys: worked out here by the keymap, as a real keyboard's driver would.
  xkb_state_update_key(xkb_state_, linux_key + 8, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  zwp_virtual_keyboard_v1_modifiers(
      keyboard_, xkb_state_serialize_mods(xkb_state_, XKB_STATE_MODS_DEPRESSED),
      xkb_state_serialize_mods(xkb_state_, XKB_STATE_MODS_LATCHED),
      xkb_state_serialize_mods(xkb_state_, XKB_STATE_MODS_LOCKED),
      xkb_state_serialize_layout(xkb_state_, XKB_STATE_LAYOUT_EFFECTIVE));
  RoundTrip();
}

}  // namespace e2e

namespace e2e {

// A keyboard with the default US keymap, which it sends before its first key.
void WaylandPointer::StartKeyboard() {
  if (keyboard_manager_ == nullptr) throw std::runtime_error("no zwp_virtual_keyboard_manager_v1");
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
  if (context != nullptr) {
    xkb_keymap_ = xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
  }
  if (xkb_keymap_ == nullptr) throw std::runtime_error("no US keymap");
  xkb_state_ = xkb_state_new(xkb_keymap_);
  char* text = xkb_keymap_get_as_string(xkb_keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::string keymap = text != nullptr ? text : "";
  free(text);
  const int fd = memfd_create("tavrik-test-keymap", MFD_CLOEXEC);
  if (keymap.empty() || fd < 0 ||
      write(fd, keymap.c_str(), keymap.size() + 1) != static_cast<ssize_t>(keymap.size() + 1)) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("no keymap for the virtual keyboard");
  }
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager_, seat_);
  zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 static_cast<uint32_t>(keymap.size() + 1));
  close(fd);
}

}  // namespace e2e
