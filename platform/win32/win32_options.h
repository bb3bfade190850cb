// The watch's options on Windows: its place in the z-order (topmost, below a fullscreen
// foreground window, at the bottom), click-through as a layered transparent window, its
// opacity as the layered window's alpha, and the way back from click-through that a second
// start speaks: window messages to a message-only window of this desktop session.
#pragma once

#include "platform/win32/win32_api.h"

#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_ctrl_shift_keys.h"
#include "platform/win32/win32_foreground_events.h"

namespace tavrik::win32 {

// What the clock window's procedure posts itself when a second start asked for the pointer.
inline constexpr UINT kClicksBackMessage = WM_APP + 7;

class WindowOptions {
 public:
  WindowOptions(HINSTANCE instance, HWND clock);
  ~WindowOptions();
  WindowOptions(const WindowOptions&) = delete;
  WindowOptions& operator=(const WindowOptions&) = delete;

  // Where ShowClockWindowTopMost and every restack put the watch.
  HWND InsertAfter() const;
  // Whether the z-order changes the system asks for are to keep the watch at the bottom.
  bool KeptAtBottom() const { return layer_ == WindowLayer::kOnDesktop; }

  void SetLayer(WindowLayer layer);
  void SetClickThrough(bool on);
  void SetOpacity(int percent);
  void Listen(const std::string& key);  // "" stops
  // Looks at the foreground window and the keys now: the watch moved, the screen changed or a
  // menu's own loop may have hidden a change of the keys.
  void LookAgain();
  // A message posted to the way back from outside, WM_QUIT included, ends nothing.
  bool IsWayBack(HWND window) const { return window != nullptr && window == listener_; }

 private:
  static LRESULT CALLBACK ListenerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void LookAtForeground();
  void LookAtKeys(bool held, POINT pointer);
  bool CoveredByFullscreen() const;
  bool OnOutline(POINT pointer) const;
  // Layered while translucent or click-through, transparent to the pointer while click-through
  // and Ctrl+Shift are not held over the watch; plain as it always was otherwise.
  void ApplyStyle();
  void Restack();

  HINSTANCE instance_;
  HWND clock_;
  HWND listener_ = nullptr;
  WindowLayer layer_ = WindowLayer::kAboveAll;
  bool covered_ = false;  // a fullscreen foreground window is on the watch's monitor
  bool click_through_ = false;
  bool taking_ = false;   // Ctrl+Shift held over the watch
  int opacity_ = 100;
  ForegroundEvents foreground_{clock_};  // followed only while below fullscreen
  CtrlShiftKeys keys_;                   // hooked only while click-through
};

// Sends the request to a watch of this desktop session listening with the key; true when
// one took it.
bool AskForClicksBack(const std::string& key);

}  // namespace tavrik::win32
