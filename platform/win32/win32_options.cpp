#include "platform/win32/win32_options.h"

#include <cstdint>
#include <cwchar>

namespace tavrik::win32 {
namespace {

constexpr wchar_t kListenerClass[] = L"TavrikClicksBack";
// The one request, and the answer that says it was taken; any other message or value is left
// to the system's default handling and changes nothing.
constexpr UINT kRequestMessage = WM_APP + 1;
constexpr WPARAM kRequestW = 0x54415652;  // "TAVR"
constexpr LPARAM kRequestL = 0x434C4B42;  // "CLKB"
constexpr LRESULT kTaken = 0x4F4B;        // "OK"

// FNV-1a of the settings file's path: the same file gives the same name in every start.
std::wstring ListenerName(const std::string& key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  wchar_t name[40];
  std::swprintf(name, 40, L"Tavrik %016llx", static_cast<unsigned long long>(hash));
  return name;
}

void RegisterListenerClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kListenerClass;
  RegisterClassExW(&window_class);
}

bool IsShellDesktop(HWND window) {
  if (window == GetShellWindow() || window == GetDesktopWindow()) return true;
  wchar_t name[16]{};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"Progman") == 0 || std::wcscmp(name, L"WorkerW") == 0;
}

}  // namespace

WindowOptions::WindowOptions(HINSTANCE instance, HWND clock) : instance_(instance), clock_(clock) {}

WindowOptions::~WindowOptions() { Listen(""); }

HWND WindowOptions::InsertAfter() const {
  if (layer_ == WindowLayer::kOnDesktop) return HWND_BOTTOM;
  if (layer_ == WindowLayer::kBelowFullscreen && covered_) return HWND_NOTOPMOST;
  return HWND_TOPMOST;
}

void WindowOptions::Restack() {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const HWND after = InsertAfter();
  // Leaving the topmost band takes a step of its own before a window can go lower in it.
  if (after != HWND_TOPMOST) SetWindowPos(clock_, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  if (layer_ == WindowLayer::kBelowFullscreen && covered_) {
    SetWindowPos(clock_, GetForegroundWindow(), 0, 0, 0, 0, kFlags);  // just below it
  } else {
    SetWindowPos(clock_, after, 0, 0, 0, 0, kFlags);
  }
}

bool WindowOptions::CoveredByFullscreen() const {
  const HWND foreground = GetForegroundWindow();
  if (foreground == nullptr || foreground == clock_ || IsShellDesktop(foreground)) return false;
  // The monitor that holds the watch, and whether the foreground window covers all of it.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(clock_, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
  RECT window{};
  if (!GetWindowRect(foreground, &window)) return false;
  const RECT& m = monitor.rcMonitor;
  return window.left <= m.left && window.top <= m.top && window.right >= m.right &&
         window.bottom >= m.bottom;
}

// Over the watch's outline, not merely its rectangle: the corners beside the case show what
// lies beneath, and pressing there goes on reaching it.
bool WindowOptions::OnOutline(POINT pointer) const {
  RECT watch{};
  if (!GetWindowRect(clock_, &watch) || !PtInRect(&watch, pointer)) return false;
  HRGN outline = CreateRectRgn(0, 0, 0, 0);
  if (!outline) return true;
  const bool cut = GetWindowRgn(clock_, outline) != ERROR;
  const bool on = !cut || PtInRegion(outline, pointer.x - watch.left, pointer.y - watch.top);
  DeleteObject(outline);
  return on;
}

void WindowOptions::ApplyStyle() {
  const LONG_PTR before = GetWindowLongPtrW(clock_, GWL_EXSTYLE);
  LONG_PTR style = before & ~static_cast<LONG_PTR>(WS_EX_LAYERED | WS_EX_TRANSPARENT);
  const bool layered = click_through_ || opacity_ < 100;
  if (layered) style |= WS_EX_LAYERED;
  if (click_through_ && !taking_) style |= WS_EX_TRANSPARENT;
  if (style != before) SetWindowLongPtrW(clock_, GWL_EXSTYLE, style);
  // A layered window shows nothing until its alpha is set; its region still cuts it.
  if (layered) {
    const auto alpha = static_cast<BYTE>((opacity_ * 255 + 50) / 100);
    SetLayeredWindowAttributes(clock_, 0, alpha, LWA_ALPHA);
  }
}

void WindowOptions::LookAtForeground() {
  if (layer_ != WindowLayer::kBelowFullscreen) return;
  const bool covered = CoveredByFullscreen();
  if (covered == covered_) return;
  covered_ = covered;
  Restack();
}

void WindowOptions::LookAtKeys(bool held, POINT pointer) {
  if (!click_through_) return;
  const bool taking = held && OnOutline(pointer);
  if (taking == taking_) return;
  taking_ = taking;
  ApplyStyle();
}

void WindowOptions::LookAgain() {
  LookAtForeground();
  if (!click_through_) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  LookAtKeys(CtrlShiftKeys::HeldNow(), pointer);
}

void WindowOptions::SetLayer(WindowLayer layer) {
  layer_ = layer;
  covered_ = layer_ == WindowLayer::kBelowFullscreen && CoveredByFullscreen();
  if (layer_ == WindowLayer::kBelowFullscreen) {
    foreground_.Start([this] { LookAtForeground(); });
  } else {
    foreground_.Stop();
  }
  if (IsWindowVisible(clock_)) Restack();
}

void WindowOptions::SetClickThrough(bool on) {
  click_through_ = on;
  taking_ = false;
  ApplyStyle();
  if (on) {
    keys_.Start(instance_, clock_, [this](bool held, POINT pointer) { LookAtKeys(held, pointer); });
  } else {
    keys_.Stop();
  }
}

void WindowOptions::SetOpacity(int percent) {
  opacity_ = percent;
  ApplyStyle();
}

void WindowOptions::Listen(const std::string& key) {
  if (listener_) {
    DestroyWindow(listener_);
    listener_ = nullptr;
  }
  if (key.empty()) return;
  RegisterListenerClass(instance_, &WindowOptions::ListenerProc);
  listener_ = CreateWindowExW(0, kListenerClass, ListenerName(key).c_str(), 0, 0, 0, 0, 0,
                              HWND_MESSAGE, nullptr, instance_, nullptr);
  if (listener_) SetWindowLongPtrW(listener_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(clock_));
}

LRESULT CALLBACK WindowOptions::ListenerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRequestMessage && wparam == kRequestW && lparam == kRequestL) {
    // Handled by the clock window after this call has returned: turning click-through off
    // destroys this window.
    const auto clock = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (clock) PostMessageW(clock, kClicksBackMessage, 0, 0);
    return kTaken;
  }
  // Nothing from outside closes the way back: the default handling of a close destroys it.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool AskForClicksBack(const std::string& key) {
  const HWND listener =
      FindWindowExW(HWND_MESSAGE, nullptr, kListenerClass, ListenerName(key).c_str());
  if (!listener) return false;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(listener, kRequestMessage, kRequestW, kRequestL, SMTO_ABORTIFHUNG,
                             2000, &answer) != 0 &&
         answer == static_cast<DWORD_PTR>(kTaken);
}

}  // namespace tavrik::win32
