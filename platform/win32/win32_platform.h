// Tavrik's platform on plain Win32: the clock window, its menu and About box, the screen,
// the profile functions and the clock.
#pragma once

#include "platform/win32/win32_api.h"

#include <memory>

#include "platform/platform.h"
#include "platform/win32/win32_clock_window.h"
#include "platform/win32/win32_options.h"

namespace tavrik {

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(HINSTANCE instance);

  std::string SettingsFolder() override;
  char PathSeparator() override { return '\\'; }
  void GetPrivateProfileString(const std::string& section, const std::string& key,
                               std::span<char> buffer, const std::string& path) override;
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override;

  std::vector<Monitor> Monitors() override;
  double TwipsPerPixelX() override;
  double TwipsPerPixelY() override;
  double ClockWindowDpi() override;

  void CreateClockWindow(ClockEvents& events) override;
  PixelRect ClockWindowRect() override;
  void SetClockWindowSize(PixelSize size) override;
  void MoveClockWindow(PixelPoint top_left) override;
  void ShowClockWindowTopMost() override;
  void ShowPicture(const PixelImage& picture, int factor) override;
  void SetToolTip(const std::string& text) override;
  void SetWindowIcon(const IconImage& icon) override;

  std::unique_ptr<NativeRegion> ExtCreateRegion(std::span<const std::byte> rgndata) override;
  bool SetWindowRgn(std::unique_ptr<NativeRegion> region) override;

  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;
  void ProcessMessages() override;

  WindowRef ForegroundWindow() override;
  void ReadWindowTitle(WindowRef window, std::size_t max_bytes, std::string& title) override;
  std::optional<PixelRect> WindowOuterRect(WindowRef window) override;
  void ActivateWindowTitled(const std::string& title) override;

  void DragClockWindow() override;

  int PopupMenu(const std::vector<MenuEntry>& entries) override;
  void ShowAboutModal(const AboutBoxLayout& layout) override;
  void MessageBox(const std::string& text, const std::string& caption) override;

  bool ShiftHeld() override;
  void SetClockWindowLayer(WindowLayer layer) override;
  void SetClickThrough(bool on) override;
  bool CanSetOpacity() override { return true; }  // layered windows, on every Windows
  void SetClockWindowOpacity(int percent) override;
  void ListenForClicksBack(const std::string& key) override;
  bool AskForClicksBack(const std::string& key) override;

  LocalTime Now() override;

  int Run() override;
  [[noreturn]] void EndProgram() override;

 private:
  HWND ClockHwnd() const;
  PixelRect MonitorOfClockWindow();
  void ApplyProgramIcon();

  HINSTANCE instance_;
  std::unique_ptr<win32::ClockWindow> clock_;
  std::unique_ptr<win32::WindowOptions> options_;
  HWND active_dialog_ = nullptr;  // the open About box, which needs its dialog keys
};

}  // namespace tavrik
