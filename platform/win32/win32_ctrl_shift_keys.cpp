#include "platform/win32/win32_ctrl_shift_keys.h"

namespace tavrik::win32 {
namespace {

CtrlShiftKeys* g_listening = nullptr;  // the hooks' callbacks carry no pointer of ours

bool Down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

POINT PointerNow() {
  POINT pointer{};
  GetCursorPos(&pointer);
  return pointer;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool IsButtonPress(WPARAM message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsCtrl(DWORD key) { return key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL; }
bool IsShift(DWORD key) { return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT; }

// The key state as it is after this event: inside the hook the system's state still shows
// the key as it was before it (measured with Wine 8 too). Of a left and right pair, the other
// one of the pair still counts.
bool HeldAfter(const KBDLLHOOKSTRUCT& key) {
  const bool pressed = (key.flags & LLKHF_UP) == 0;
  const auto pair_held = [&](DWORD left, DWORD right) {
    if (key.vkCode == left) return pressed || Down(static_cast<int>(right));
    if (key.vkCode == right) return pressed || Down(static_cast<int>(left));
    return pressed;  // the generic code: a program's injected key
  };
  const bool ctrl = IsCtrl(key.vkCode) ? pair_held(VK_LCONTROL, VK_RCONTROL) : Down(VK_CONTROL);
  const bool shift = IsShift(key.vkCode) ? pair_held(VK_LSHIFT, VK_RSHIFT) : Down(VK_SHIFT);
  return ctrl && shift;
}

}  // namespace

bool CtrlShiftKeys::HeldNow() { return Down(VK_CONTROL) && Down(VK_SHIFT); }

void CtrlShiftKeys::Start(HINSTANCE instance, HWND look_window, Changed changed) {
  instance_ = instance;
  look_window_ = look_window;
  always_follow_pointer_ = UnderWine();
  changed_ = std::move(changed);
  g_listening = this;
  if (!key_hook_) key_hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &CtrlShiftKeys::OnKey, instance_, 0);
  held_ = false;
  if (always_follow_pointer_) HookPointer(true);
  Update(HeldNow(), PointerNow());
}

void CtrlShiftKeys::Stop() {
  if (key_hook_) UnhookWindowsHookEx(key_hook_);
  if (pointer_hook_) UnhookWindowsHookEx(pointer_hook_);
  key_hook_ = pointer_hook_ = nullptr;
  held_ = false;
  if (g_listening == this) g_listening = nullptr;
}

void CtrlShiftKeys::Update(bool held, POINT pointer) {
  if (held != held_) {
    held_ = held;
    HookPointer(held || always_follow_pointer_);
  }
  if (changed_) changed_(held, pointer);
}

void CtrlShiftKeys::HookPointer(bool on) {
  if (on && !pointer_hook_) {
    pointer_hook_ = SetWindowsHookExW(WH_MOUSE_LL, &CtrlShiftKeys::OnPointer, instance_, 0);
  } else if (!on && pointer_hook_) {
    UnhookWindowsHookEx(pointer_hook_);
    pointer_hook_ = nullptr;
  }
}

LRESULT CALLBACK CtrlShiftKeys::OnKey(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && g_listening) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (IsCtrl(key.vkCode) || IsShift(key.vkCode)) {
      const bool held = HeldAfter(key);
      // A key kept down repeats: only a change is news.
      if (held != g_listening->held_) g_listening->Update(held, PointerNow());
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK CtrlShiftKeys::OnPointer(int code, WPARAM message, LPARAM data) {
  // The pointer's new place is the event's: the system's is still the old one. The keys are
  // looked at again at each move: Wine learns of keys held elsewhere only as the pointer
  // comes onto one of its windows, and tells the keyboard hook nothing of them.
  if (code == HC_ACTION && g_listening) {
    if (message == WM_MOUSEMOVE) {
      g_listening->Update(HeldNow(), reinterpret_cast<const MSLLHOOKSTRUCT*>(data)->pt);
    } else if (IsButtonPress(message) && g_listening->look_window_) {
      PostMessageW(g_listening->look_window_, kLookAgainMessage, 0, 0);
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace tavrik::win32
