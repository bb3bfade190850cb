// What the stacking below a fullscreen window has to follow: which window is in the
// foreground, and whether it moved, was sized, minimized, hidden or destroyed. A window that
// has not the focus is told none of this by messages, so it comes from the system's window
// events, hooked out of context while someone listens and unhooked when they stop.
#pragma once

#include "platform/win32/win32_api.h"

#include <functional>

namespace tavrik::win32 {

class ForegroundEvents {
 public:
  // `timer_window` carries the look-again timer while the system has not yet shown that it
  // raises the events (Wine 8 raises none of them).
  explicit ForegroundEvents(HWND timer_window) : timer_window_(timer_window) {}
  ~ForegroundEvents();
  ForegroundEvents(const ForegroundEvents&) = delete;
  ForegroundEvents& operator=(const ForegroundEvents&) = delete;

  // `changed` runs whenever the foreground window, or its place, may have changed.
  void Start(std::function<void()> changed);
  void Stop();

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);
  static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  static void CALLBACK OnProcessEnded(void* notice_window, BOOLEAN timed_out);
  static LRESULT CALLBACK NoticeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Handle(DWORD event, HWND window, LONG object);
  // Moves and ends are hooked in the foreground window's own process only: the whole
  // desktop's would wake the watch at every move of the pointer.
  void Follow(HWND foreground);
  void Unfollow();
  // A process that ends takes its windows with it, and Wine 10 then raises no event for them:
  // the foreground window's process is waited on by the system's thread pool, which posts
  // the end to a message-only window of the watch's thread.
  void WaitForProcess(DWORD process);

  HWND timer_window_;
  std::function<void()> changed_;
  HWINEVENTHOOK foreground_hook_ = nullptr;
  HWINEVENTHOOK minimize_hook_ = nullptr;
  HWINEVENTHOOK hidden_hook_ = nullptr;  // destroyed, shown or hidden
  HWINEVENTHOOK moved_hook_ = nullptr;
  HWND followed_ = nullptr;
  DWORD followed_process_ = 0;
  HWND notice_window_ = nullptr;
  HANDLE followed_handle_ = nullptr;
  HANDLE followed_wait_ = nullptr;
};

}  // namespace tavrik::win32
