#include "platform/win32/win32_platform.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <dwmapi.h>

#include "clock/monitor_choice.h"
#include "clock/visible_frame.h"
#include "platform/win32/win32_about_box.h"
#include "platform/win32/win32_menu.h"
#include "platform/win32/win32_monitors.h"
#include "platform/win32/win32_screen.h"
#include "platform/win32/win32_text.h"

namespace tavrik {
namespace {

// Form1's design-time place and size, in twips; the startup sequence replaces both.
constexpr double kDesignLeft = 5040, kDesignTop = 900, kDesignWidth = 1845, kDesignHeight = 1575;

// SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW.
constexpr UINT kShowTopMostFlags = 0x43;

class Win32Region : public NativeRegion {
 public:
  explicit Win32Region(HRGN handle) : handle_(handle) {}
  ~Win32Region() override {
    if (handle_) DeleteObject(handle_);
  }
  // Once a window has taken the region the system owns it and we must not delete it.
  HRGN Release() { return std::exchange(handle_, nullptr); }
  HRGN handle() const { return handle_; }

 private:
  HRGN handle_;
};

void Dispatch(MSG& message, HWND active_dialog) {
  if (active_dialog && IsDialogMessageW(active_dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

HWND Win32Platform::ClockHwnd() const { return clock_ ? clock_->hwnd() : nullptr; }

std::string Win32Platform::SettingsFolder() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // truncated: a long path
  }
  std::string folder = path.substr(0, path.find_last_of('\\'));
  // "C:" alone would mean the drive's current folder, not its root.
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

void Win32Platform::GetPrivateProfileString(const std::string& section, const std::string& key,
                                            std::span<char> buffer, const std::string& path) {
  GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, buffer.data(),
                           static_cast<DWORD>(buffer.size()), path.c_str());
}

void Win32Platform::WritePrivateProfileString(const std::string& section, const std::string& key,
                                              const std::string& value, const std::string& path) {
  WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str());
}

std::vector<Monitor> Win32Platform::Monitors() { return win32::ListMonitors(); }

PixelRect Win32Platform::MonitorOfClockWindow() {
  return MonitorHolding(ClockWindowRect(), Monitors());
}

double Win32Platform::TwipsPerPixelX() { return win32::TwipsPerPixel(win32::GetScreenDpi().x); }

double Win32Platform::TwipsPerPixelY() { return win32::TwipsPerPixel(win32::GetScreenDpi().y); }

double Win32Platform::ClockWindowDpi() { return win32::WindowDpi(ClockHwnd()); }

void Win32Platform::CreateClockWindow(ClockEvents& events) {
  const double x = TwipsPerPixelX(), y = TwipsPerPixelY();
  const PixelRect design{static_cast<std::int32_t>(kDesignLeft / x),
                         static_cast<std::int32_t>(kDesignTop / y),
                         static_cast<std::int32_t>((kDesignLeft + kDesignWidth) / x),
                         static_cast<std::int32_t>((kDesignTop + kDesignHeight) / y)};
  clock_ = std::make_unique<win32::ClockWindow>(instance_, events, design);
  options_ = std::make_unique<win32::WindowOptions>(instance_, clock_->hwnd());
  clock_->KeepAtBottomWhen([this] { return options_->KeptAtBottom(); });
  // Below fullscreen the monitor to look at is the one the watch is on now; a click-through
  // watch looks at the keys again when its hooks ask it to.
  clock_->LookAgainWith([this] {
    if (options_) options_->LookAgain();
  });
  ApplyProgramIcon();
}

PixelRect Win32Platform::ClockWindowRect() {
  RECT rect{};
  GetWindowRect(ClockHwnd(), &rect);
  return PixelRect{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::SetClockWindowSize(PixelSize size) {
  SetWindowPos(ClockHwnd(), nullptr, 0, 0, size.width, size.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::MoveClockWindow(PixelPoint top_left) {
  SetWindowPos(ClockHwnd(), nullptr, top_left.x, top_left.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::ShowClockWindowTopMost() {
  SetWindowPos(ClockHwnd(), options_ ? options_->InsertAfter() : HWND_TOPMOST, 0, 0, 0, 0,
               kShowTopMostFlags);
}

void Win32Platform::ShowPicture(const PixelImage& picture, int factor) {
  clock_->ShowPicture(picture, factor);
}

void Win32Platform::SetToolTip(const std::string& text) { clock_->SetToolTip(text); }

void Win32Platform::SetWindowIcon(const IconImage&) {
  // The executable's icon resource is generated from this same picture at build time.
  ApplyProgramIcon();
}

void Win32Platform::ApplyProgramIcon() {
  // Loaded per size so that the system renders the small icon itself.
  const auto load = [this](int size) {
    return reinterpret_cast<LPARAM>(LoadImageW(instance_,
                                               MAKEINTRESOURCEW(win32::kProgramIconResource),
                                               IMAGE_ICON, size, size, LR_SHARED));
  };
  SendMessageW(ClockHwnd(), WM_SETICON, ICON_BIG, load(GetSystemMetrics(SM_CXICON)));
  SendMessageW(ClockHwnd(), WM_SETICON, ICON_SMALL, load(GetSystemMetrics(SM_CXSMICON)));
}

std::unique_ptr<NativeRegion> Win32Platform::ExtCreateRegion(std::span<const std::byte> rgndata) {
  const XFORM identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  // RGNDATA is read as 32-bit fields; a copy guarantees their alignment.
  std::vector<DWORD> aligned((rgndata.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
  std::memcpy(aligned.data(), rgndata.data(), rgndata.size());
  HRGN region = ::ExtCreateRegion(&identity, static_cast<DWORD>(rgndata.size()),
                                  reinterpret_cast<const RGNDATA*>(aligned.data()));
  if (!region) return nullptr;
  return std::make_unique<Win32Region>(region);
}

bool Win32Platform::SetWindowRgn(std::unique_ptr<NativeRegion> region) {
  auto* native = dynamic_cast<Win32Region*>(region.get());
  if (!native) return false;
  if (!::SetWindowRgn(ClockHwnd(), native->handle(), TRUE)) return false;
  native->Release();
  return true;
}

void Win32Platform::StartTimer(std::chrono::milliseconds delay) { clock_->StartTimer(delay); }
void Win32Platform::StopTimer() { clock_->StopTimer(); }

void Win32Platform::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (options_ && options_->IsWayBack(message.hwnd)) {
      if (message.message != WM_QUIT) Dispatch(message, active_dialog_);
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // left for Run to end on
      return;
    }
    Dispatch(message, active_dialog_);
  }
}

WindowRef Win32Platform::ForegroundWindow() {
  return reinterpret_cast<WindowRef>(GetForegroundWindow());
}

void Win32Platform::ReadWindowTitle(WindowRef window, std::size_t max_bytes, std::string& title) {
  // GetWindowTextA's count includes the NUL it ends with; a string's buffer always has room
  // for one past its size, so the title goes straight into it.
  title.resize(max_bytes);
  const int length =
      GetWindowTextA(reinterpret_cast<HWND>(window), title.data(), static_cast<int>(max_bytes + 1));
  title.resize(static_cast<std::size_t>(length > 0 ? length : 0));
}

std::optional<PixelRect> Win32Platform::WindowOuterRect(WindowRef window) {
  const HWND hwnd = reinterpret_cast<HWND>(window);
  RECT rect{};
  if (!GetWindowRect(hwnd, &rect)) return std::nullopt;
  // Windows 10 and 11 draw invisible resize borders inside the window's rectangle, beyond
  // the monitor when it is maximized; DWM knows the visible frame. Both are in physical
  // pixels for a program aware of each monitor's scale, as ours is by its manifest.
  RECT bounds{};
  std::optional<PixelRect> visible;
  if (SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds))) {
    visible = PixelRect{bounds.left, bounds.top, bounds.right, bounds.bottom};
  }
  return FrameOrRect(PixelRect{rect.left, rect.top, rect.right, rect.bottom}, visible);
}

void Win32Platform::ActivateWindowTitled(const std::string& title) {
  if (HWND window = FindWindowA(nullptr, title.c_str())) SetForegroundWindow(window);
}

void Win32Platform::DragClockWindow() {
  ReleaseCapture();
  // A pointer to a zero rather than a position: the move loop reads the cursor itself.
  std::int32_t no_position = 0;
  SendMessageA(ClockHwnd(), WM_NCLBUTTONDOWN, HTCAPTION, reinterpret_cast<LPARAM>(&no_position));
}

int Win32Platform::PopupMenu(const std::vector<MenuEntry>& entries) {
  const int chosen = win32::ShowPopupMenu(ClockHwnd(), entries);
  // Ctrl+Shift may have been let go while the menu ran its own loop: a click-through watch
  // lets the pointer go again at once rather than at the next look.
  options_->LookAgain();
  return chosen;
}

void Win32Platform::ShowAboutModal(const AboutBoxLayout& layout) {
  win32::ShowAboutBox(instance_, ClockHwnd(), layout, MonitorOfClockWindow(), active_dialog_);
}

void Win32Platform::MessageBox(const std::string& text, const std::string& caption) {
  win32::MessageBoxOnMonitor(win32::Widen(text), win32::Widen(caption), MB_OK,
                             MonitorOfClockWindow());
}

bool Win32Platform::ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void Win32Platform::SetClockWindowLayer(WindowLayer layer) { options_->SetLayer(layer); }

void Win32Platform::SetClickThrough(bool on) { options_->SetClickThrough(on); }

void Win32Platform::SetClockWindowOpacity(int percent) { options_->SetOpacity(percent); }

void Win32Platform::ListenForClicksBack(const std::string& key) { options_->Listen(key); }

bool Win32Platform::AskForClicksBack(const std::string& key) {
  return win32::AskForClicksBack(key);
}

LocalTime Win32Platform::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                   now.wMinute, now.wSecond, now.wMilliseconds};
}

int Win32Platform::Run() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 && options_ && options_->IsWayBack(message.hwnd)) continue;  // posted from outside
    if (got <= 0) break;
    Dispatch(message, active_dialog_);
  }
  return static_cast<int>(message.wParam);
}

void Win32Platform::EndProgram() { ExitProcess(0); }

}  // namespace tavrik
