// The watch window: a frameless popup tool window that paints the composed picture,
// carries the date-and-time tooltip and turns its timer and mouse messages into ClockEvents.
#pragma once

#include "platform/win32/win32_api.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavrik::win32 {

class ClockWindow {
 public:
  // Created hidden.
  ClockWindow(HINSTANCE instance, ClockEvents& events, PixelRect initial);
  ~ClockWindow();
  ClockWindow(const ClockWindow&) = delete;
  ClockWindow& operator=(const ClockWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Each pixel of the picture as a factor x factor block.
  void ShowPicture(const PixelImage& picture, int factor);
  void SetToolTip(const std::string& text);
  // One tick `delay` from now, replacing a waiting one.
  void StartTimer(std::chrono::milliseconds delay);
  void StopTimer();
  // While it says so, every change of the z-order leaves the watch at the bottom.
  void KeepAtBottomWhen(std::function<bool()> rule) { keep_at_bottom_ = std::move(rule); }
  // Runs after the watch moved or was sized, after the screen's layout changed, and when
  // kLookAgainMessage comes.
  void LookAgainWith(std::function<void()> look) { look_again_ = std::move(look); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void CreateToolTip(HINSTANCE instance);
  void OnPaint();
  void OnTimer();
  void TickNow();
  LRESULT OnNotify(const NMHDR& header, LPARAM lparam);
  void OnMouseDown(int button);
  void OnMouseMove();
  void OnDisplayChange();
  void OnCloseRequest();
  void LookAgain();
  LRESULT OnToolTipShow();

  ClockEvents& events_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  std::wstring tooltip_text_;
  int picture_width_ = 0;
  int picture_height_ = 0;
  int picture_factor_ = 1;
  std::vector<std::uint32_t> picture_pixels_;
  std::vector<Monitor> monitors_;  // the tip's placement, kept: it runs on every update
  std::function<bool()> keep_at_bottom_;
  std::function<void()> look_again_;
};

}  // namespace tavrik::win32
