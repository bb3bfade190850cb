#include "platform/win32/win32_clock_window.h"

#include "clock/monitor_choice.h"
#include "platform/win32/win32_monitors.h"
#include "platform/win32/win32_options.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window_state.h"

namespace tavrik::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TavrikClock";
constexpr wchar_t kTitle[] = L"Tavrik";
constexpr UINT_PTR kTimerId = 1;
constexpr UINT_PTR kToolId = 1;

void RegisterClockClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  // A second registration only fails with "already exists", which is what we want anyway.
  RegisterClassExW(&window_class);
}

TTTOOLINFOW ToolInfo(HWND owner) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = kToolId;
  return info;
}

}  // namespace

ClockWindow::ClockWindow(HINSTANCE instance, ClockEvents& events, PixelRect initial)
    : events_(events) {
  RegisterClockClass(instance, &ClockWindow::WindowProc);
  // A tool window has no taskbar button; WS_POPUP without WS_CAPTION has no frame.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, kTitle, WS_POPUP, initial.left, initial.top,
                          initial.right - initial.left, initial.bottom - initial.top, nullptr,
                          nullptr, instance, this);
  CreateToolTip(instance);
}

ClockWindow::~ClockWindow() {
  if (tooltip_) DestroyWindow(tooltip_);
  if (hwnd_) DestroyWindow(hwnd_);
}

void ClockWindow::CreateToolTip(HINSTANCE instance) {
  // Not owned by the watch: Wine stacks owned popups above their owner first and then
  // drops the owner's topmost state when its neighbour below is not topmost. The tip is
  // topmost itself and TTS_ALWAYSTIP needs no owner to decide when to show.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  TTTOOLINFOW info = ToolInfo(hwnd_);
  // BGBG reaches far beyond the window on every side, so the tool does too: whatever size
  // the window is given later, all of it shows the tip.
  info.rect = RECT{-32768, -32768, 32767, 32767};
  // The tip asks for its text when it shows (TTN_GETDISPINFO), so the ticks while nobody
  // hovers only write our own buffer.
  info.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void ClockWindow::ShowPicture(const PixelImage& picture, int factor) {
  picture_factor_ = factor < 1 ? 1 : factor;
  picture_width_ = picture.width;
  picture_height_ = picture.height;
  // 0x00RRGGBB is exactly the memory layout of a 32-bit DIB pixel (blue byte first).
  picture_pixels_ = picture.pixels;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void ClockWindow::SetToolTip(const std::string& text) {
  Widen(text, tooltip_text_);
  if (!IsWindowVisible(tooltip_)) return;  // it fetches the text when it next shows
  // Still a callback, so the control redraws from our buffer rather than keep a copy of
  // its own, which it would reallocate every second and show stale when it next opens.
  TTTOOLINFOW info = ToolInfo(hwnd_);
  info.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void ClockWindow::StartTimer(std::chrono::milliseconds delay) {
  // SetTimer on a waiting timer replaces it.
  SetTimer(hwnd_, kTimerId, static_cast<UINT>(delay.count()), nullptr);
}

// Killing a timer that is not waiting does nothing.
void ClockWindow::StopTimer() { KillTimer(hwnd_, kTimerId); }

LRESULT ClockWindow::OnNotify(const NMHDR& header, LPARAM lparam) {
  if (header.hwndFrom != tooltip_) return 0;
  if (header.code == TTN_GETDISPINFOW) {
    reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = tooltip_text_.data();
  } else if (header.code == TTN_SHOW) {
    return OnToolTipShow();
  }
  return 0;
}

LRESULT CALLBACK ClockWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = WindowState<ClockWindow>(hwnd, message, lparam);
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      self->OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole shaped area; erasing first would flicker
    case WM_TIMER:
      if (wparam != kTimerId) return 0;
      self->StopTimer();  // Windows timers repeat; Timer1 fires once per start
      self->OnTimer();
      return 0;
    // The system time was set, or the machine woke: the timer, counted on the tick count, would
    // land off the second, so the tick comes now and re-times the next one from the clock.
    case WM_TIMECHANGE:
      self->TickNow();
      return 0;
    case WM_POWERBROADCAST:
      if (wparam == PBT_APMRESUMEAUTOMATIC) self->TickNow();
      return TRUE;
    case WM_NOTIFY:
      return self->OnNotify(*reinterpret_cast<const NMHDR*>(lparam), lparam);
    case WM_LBUTTONDOWN:
      self->OnMouseDown(1);
      return 0;
    case WM_RBUTTONDOWN:
      self->OnMouseDown(2);
      return 0;
    case WM_MBUTTONDOWN:
      self->OnMouseDown(4);
      return 0;
    case WM_MOUSEMOVE:
      self->OnMouseMove();
      return 0;
    case WM_CLOSE:  // Alt+F4 or the window manager's close; left alone it destroys the window
      self->OnCloseRequest();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // nothing is unsaved
    case WM_ENDSESSION:
      if (wparam) self->OnCloseRequest();
      return 0;
    case WM_DISPLAYCHANGE:  // a monitor came or went, or a mode changed
    case WM_DPICHANGED:
      // Dragged onto a monitor of another density, or the density itself changed: the core
      // sizes the watch for its new zoom itself rather than take the suggested rectangle.
      self->OnDisplayChange();
      self->LookAgain();
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Looked at once the move is over: Wine tells of a move the window manager made from
      // inside its own handling of it, and Wine 8 let a restack asked for there leave the
      // watch's state with the window manager as it was (kept above, 20 s later).
      if ((reinterpret_cast<const WINDOWPOS*>(lparam)->flags & (SWP_NOMOVE | SWP_NOSIZE)) !=
          (SWP_NOMOVE | SWP_NOSIZE)) {
        PostMessageW(hwnd, kLookAgainMessage, 0, 0);
      }
      break;
    case WM_WINDOWPOSCHANGING:
      if (self->keep_at_bottom_ && self->keep_at_bottom_()) {
        auto& pos = *reinterpret_cast<WINDOWPOS*>(lparam);
        pos.hwndInsertAfter = HWND_BOTTOM;
        pos.flags &= ~static_cast<UINT>(SWP_NOZORDER);
      }
      break;
    case kLookAgainMessage:
      self->LookAgain();
      return 0;
    case kClicksBackMessage:
      self->events_.OnClicksBackRequest();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
      break;
    default:
      break;
  }
  // WM_NCHITTEST included: the system's move loop started by DragClockWindow relies on it.
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void ClockWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  if (!picture_pixels_.empty()) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture_width_;
    info.bmiHeader.biHeight = -picture_height_;  // top-down, like PixelImage
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Enlarging by a whole factor in this mode repeats each pixel: blocks, no smoothing.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, picture_width_ * picture_factor_, picture_height_ * picture_factor_, 0,
                  0, picture_width_, picture_height_, picture_pixels_.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
  }
  EndPaint(hwnd_, &paint);
}

void ClockWindow::OnTimer() { events_.OnTimer(); }

void ClockWindow::TickNow() {
  StopTimer();
  OnTimer();
}

void ClockWindow::OnMouseDown(int button) { events_.OnMouseDown(button); }

void ClockWindow::OnMouseMove() { events_.OnMouseMove(); }

void ClockWindow::OnDisplayChange() { events_.OnDisplayChange(); }

void ClockWindow::OnCloseRequest() { events_.OnCloseRequest(); }

void ClockWindow::LookAgain() {
  if (look_again_) look_again_();
}

// The tip opens where the control puts it, but never across the edge of the monitor under
// the pointer (Wine lets it spill onto the next one). TRUE: we placed it ourselves.
LRESULT ClockWindow::OnToolTipShow() {
  RECT tip{};
  POINT cursor{};
  if (!GetWindowRect(tooltip_, &tip) || !GetCursorPos(&cursor)) return FALSE;
  const PixelPoint placed{tip.left, tip.top};
  ListMonitors(monitors_);
  const PixelPoint kept = KeptWithin(MonitorAt({cursor.x, cursor.y}, monitors_),
                                     {tip.right - tip.left, tip.bottom - tip.top}, placed);
  if (kept == placed) return FALSE;
  SetWindowPos(tooltip_, nullptr, kept.x, kept.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace tavrik::win32
