// Tavrik's platform on X11: FLTK for windows, menus and dialogs, Xlib for shape and EWMH.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/clicks_back_channel.h"
#include "platform/posix/posix_platform.h"
#include "platform/x11/x11_active_window.h"
#include "platform/x11/x11_click_through.h"
#include "platform/x11/x11_display_watch.h"
#include "platform/x11/x11_fonts.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_timer.h"
#include "platform/x11/x11_tooltip.h"
#include "platform/x11/x11_window.h"
#include "platform/x11/x11_zone_watch.h"

namespace tavrik {

class X11Platform : public PosixPlatform {
 public:
  X11Platform();
  ~X11Platform() override;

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
  bool CanSetOpacity() override;
  void SetClockWindowOpacity(int percent) override;
  void ListenForClicksBack(const std::string& key) override;
  bool AskForClicksBack(const std::string& key) override;

  int Run() override;
  [[noreturn]] void EndProgram() override;

 private:
  void PrepareClockWindow(unsigned long xid);
  bool ClockWindowExists() const;
  PixelRect MonitorOfClockWindow();
  x11::ActiveWindowWatch& ActiveWindow();
  // The states the window manager is to keep the watch in, by its layer and, below
  // fullscreen, by whether a fullscreen window is active on its monitor.
  std::vector<const char*> ClockWindowStates();
  bool CoveredByFullscreen();
  void Restack();
  void GiveWayUnmanaged(bool covered);
  // Below fullscreen, what covers the watch is looked at again once the events that came
  // with the change have been read: when the active window changes, and when the watch may
  // be on another monitor, moved or with the monitors themselves changed.
  void RestackSoon();
  static void OnRestackSoon(void* self);
  static void OnClicksBackReadable(int fd, void* self);
  static void OnClicksBackRequest(void* self);

  x11::FontTable fonts_;
  x11::HoverTip tip_;
  x11::Timer timer_;
  bool reply_left_behind_ = true;  // see ProcessMessages
  std::unique_ptr<x11::ClockWindow> window_;
  std::unique_ptr<x11::DisplayWatch> display_watch_;
  std::unique_ptr<x11::ZoneWatch> zone_watch_;
  // Made by the first follow step: a watch that never follows listens to no other window.
  std::unique_ptr<x11::ActiveWindowWatch> active_window_;
  // Kept until the window is mapped; the core sets the outline before it shows the window.
  std::optional<std::vector<PixelRect>> shape_;
  // Under a compositing manager the window manager moves the watch for a drag.
  bool move_through_window_manager_ = false;
  std::optional<IconImage> icon_;
  ClockEvents* events_ = nullptr;
  WindowLayer layer_ = WindowLayer::kAboveAll;
  bool below_ = false;  // the watch is kept below normal windows now
  std::optional<std::uint32_t> opacity_;  // none: opaque, as the watch always was
  // Under Xwayland the watch's own pixels carry its opacity rather than the window property:
  // mutter 43 applies _NET_WM_WINDOW_OPACITY only when it changes after Xwayland's surface of
  // the window has come, which the watch cannot tell (mutter 48 applies it then as well).
  bool opacity_in_pixels_ = false;
  // The chosen opacity, which the pixels carry.
  int opacity_percent_ = 100;
  // Unmanaged, the watch is clear while a fullscreen window covers its monitor.
  bool given_way_ = false;
  std::unique_ptr<x11::ClickThrough> click_through_;
  std::unique_ptr<posix::ClicksBackListener> clicks_back_;
};

}  // namespace tavrik
