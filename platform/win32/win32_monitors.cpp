#include "platform/win32/win32_monitors.h"

#include "clock/monitor_choice.h"

namespace tavrik::win32 {
namespace {

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(handle, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// The box's window is created on this thread while MessageBoxW runs; a CBT hook sees it
// activated for the first time, before it is drawn, and moves it.
struct PendingBox {
  HHOOK hook = nullptr;
  PixelRect monitor;
};
PendingBox* pending_box = nullptr;  // the hook has no data of its own; one box at a time

LRESULT CALLBACK CentreOnActivate(int code, WPARAM wparam, LPARAM lparam) {
  PendingBox* box = pending_box;
  if (code == HCBT_ACTIVATE && box != nullptr) {
    const HWND window = reinterpret_cast<HWND>(wparam);
    RECT r{};
    GetWindowRect(window, &r);
    const PixelPoint at = CentredOn(box->monitor, {r.right - r.left, r.bottom - r.top});
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pending_box = nullptr;  // only the box itself, not what it may open
  }
  return CallNextHookEx(box != nullptr ? box->hook : nullptr, code, wparam, lparam);
}

}  // namespace

std::vector<Monitor> ListMonitors() {
  std::vector<Monitor> monitors;
  ListMonitors(monitors);
  return monitors;
}

void ListMonitors(std::vector<Monitor>& monitors) {
  monitors.clear();
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    monitors.push_back(
        {{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, true});
  }
}

void MessageBoxOnMonitor(const std::wstring& text, const std::wstring& caption, UINT type,
                         const PixelRect& monitor) {
  PendingBox box{nullptr, monitor};
  box.hook = SetWindowsHookExW(WH_CBT, CentreOnActivate, nullptr, GetCurrentThreadId());
  pending_box = box.hook != nullptr ? &box : nullptr;
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
  pending_box = nullptr;
  if (box.hook != nullptr) UnhookWindowsHookEx(box.hook);
}

}  // namespace tavrik::win32
