#include "platform/win32/win32_foreground_events.h"

namespace tavrik::win32 {
namespace {

constexpr UINT_PTR kLookTimerId = 7;
constexpr UINT kLookMilliseconds = 100;
constexpr DWORD kHookFlags = WINEVENT_OUTOFCONTEXT;

ForegroundEvents* g_listening = nullptr;  // the hooks' callbacks carry no pointer of ours
// Once one change of the foreground has come as an event, the system raises them and the
// timer is not needed again. Wine 8 raises none (of the events above it sends only the
// creation of a window), so there the timer goes on looking ten times a second.
bool g_system_raises_events = false;

void Unhook(HWINEVENTHOOK& hook) {
  if (hook) UnhookWinEvent(hook);
  hook = nullptr;
}

HWINEVENTHOOK Hook(DWORD first, DWORD last, DWORD process, WINEVENTPROC procedure) {
  return SetWinEventHook(first, last, nullptr, procedure, process, 0, kHookFlags);
}

constexpr wchar_t kNoticeClass[] = L"TavrikForegroundNotice";
constexpr UINT kProcessEndedMessage = WM_APP + 1;

HWND MakeNoticeWindow(WNDPROC procedure) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kNoticeClass;
  RegisterClassExW(&window_class);  // fails harmlessly from the second time on
  return CreateWindowExW(0, kNoticeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                         nullptr);
}

}  // namespace

ForegroundEvents::~ForegroundEvents() {
  Stop();
  if (notice_window_) DestroyWindow(notice_window_);
}

void ForegroundEvents::Start(std::function<void()> changed) {
  changed_ = std::move(changed);
  g_listening = this;
  if (!notice_window_) notice_window_ = MakeNoticeWindow(&NoticeProc);
  if (!foreground_hook_) {
    foreground_hook_ = Hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, &OnEvent);
    minimize_hook_ = Hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, 0, &OnEvent);
  }
  Follow(GetForegroundWindow());
  if (!g_system_raises_events) {
    SetTimer(timer_window_, kLookTimerId, kLookMilliseconds, &ForegroundEvents::OnTimer);
  }
}

void ForegroundEvents::Stop() {
  if (timer_window_ && IsWindow(timer_window_)) KillTimer(timer_window_, kLookTimerId);
  Unfollow();
  Unhook(foreground_hook_);
  Unhook(minimize_hook_);
  if (g_listening == this) g_listening = nullptr;
}

void ForegroundEvents::Follow(HWND foreground) {
  DWORD process = 0;
  if (foreground) GetWindowThreadProcessId(foreground, &process);
  followed_ = foreground;
  if (process == followed_process_) return;
  Unfollow();
  followed_ = foreground;
  // Our own windows are never a fullscreen window that covers the watch.
  if (process == 0 || process == GetCurrentProcessId()) return;
  followed_process_ = process;
  hidden_hook_ = Hook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, process, &OnEvent);
  moved_hook_ = Hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, process, &OnEvent);
  WaitForProcess(process);
}

void ForegroundEvents::WaitForProcess(DWORD process) {
  if (!notice_window_) return;
  followed_handle_ = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (followed_handle_ &&
      !RegisterWaitForSingleObject(&followed_wait_, followed_handle_, &OnProcessEnded,
                                   notice_window_, INFINITE, WT_EXECUTEONLYONCE)) {
    followed_wait_ = nullptr;
  }
}

void ForegroundEvents::Unfollow() {
  Unhook(hidden_hook_);
  Unhook(moved_hook_);
  // Returns once a callback under way has run, so none posts after this.
  if (followed_wait_) UnregisterWaitEx(followed_wait_, INVALID_HANDLE_VALUE);
  followed_wait_ = nullptr;
  if (followed_handle_) CloseHandle(followed_handle_);
  followed_handle_ = nullptr;
  followed_ = nullptr;
  followed_process_ = 0;
}

void ForegroundEvents::Handle(DWORD event, HWND window, LONG object) {
  // Events of a window's parts (its caret, scroll bars, the pointer) are not the window's own.
  if (object != OBJID_WINDOW) return;
  switch (event) {
    case EVENT_SYSTEM_FOREGROUND:
      if (!g_system_raises_events) {
        g_system_raises_events = true;
        KillTimer(timer_window_, kLookTimerId);
      }
      Follow(window);
      break;
    case EVENT_SYSTEM_MINIMIZESTART:
    case EVENT_SYSTEM_MINIMIZEEND:
      break;
    default:  // moved, shown, hidden or destroyed: only the foreground window's own count
      if (window != followed_) return;
      break;
  }
  if (changed_) changed_();
}

void CALLBACK ForegroundEvents::OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                        LONG, DWORD, DWORD) {
  if (g_listening) g_listening->Handle(event, window, object);
}

// On a thread of the pool: only a message goes from here to the watch's thread.
void CALLBACK ForegroundEvents::OnProcessEnded(void* notice_window, BOOLEAN) {
  PostMessageW(static_cast<HWND>(notice_window), kProcessEndedMessage, 0, 0);
}

LRESULT CALLBACK ForegroundEvents::NoticeProc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message != kProcessEndedMessage) return DefWindowProcW(window, message, wparam, lparam);
  if (g_listening) {
    // Its windows went with it; whichever window is in front now is the one to follow.
    g_listening->Unfollow();
    g_listening->Follow(GetForegroundWindow());
    if (g_listening->changed_) g_listening->changed_();
  }
  return 0;
}

void CALLBACK ForegroundEvents::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (g_listening && g_listening->changed_) g_listening->changed_();
}

}  // namespace tavrik::win32
