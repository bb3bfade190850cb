// Tavrik's platform on Wayland compositors with layer-shell: GTK 3 for menus, tips and
// dialogs, gtk-layer-shell for the watch itself, an overlay layer surface placed by margins.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/active_window_events.h"
#include "platform/wayland/gtk_clicks_back.h"
#include "platform/wayland/gtk_timer.h"
#include "platform/wayland/gtk_zone_watch.h"
#include "platform/wayland/keyboard_peek.h"
#include "platform/wayland/layer_window.h"
#include "platform/wayland/wayland_active_window.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/posix/posix_platform.h"

namespace tavrik {

class WaylandPlatform : public PosixPlatform {
 public:
  WaylandPlatform();
  ~WaylandPlatform() override;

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

  // The options (wayland_options.cpp).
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
  // The scale the watch is shown at, in 120ths: the one the compositor would like its surface
  // drawn at where it says (a fractional scale), else the whole scale of its output.
  int Scale120() const;
  bool FractionalScale() const;
  // Layout pixels to the core's: that scale where it is whole, else the zoom for its density,
  // so the settings file's twips stay layout pixels times 15.
  int Scale() const;
  wayland::ActiveWindowSource& ActiveWindow();

  wayland::Outputs outputs_;
  wayland::Timer timer_;
  std::unique_ptr<wayland::ZoneWatch> zone_watch_;
  std::unique_ptr<wayland::SurfaceGlobals> surface_globals_;
  std::unique_ptr<wayland::LayerWindow> window_;
  int preferred_scale120_ = 0;  // none told yet
  // At a fractional scale, the core's size of the window, which the layout size only covers.
  PixelSize core_size_{};
  std::optional<IconImage> icon_;
  // Opened by the first follow step: a watch that never follows asks the compositor nothing.
  std::unique_ptr<wayland::ActiveWindowSource> active_window_;
  std::unique_ptr<wayland::ActiveWindowEvents> active_window_events_;
  ClockEvents* events_ = nullptr;
  std::unique_ptr<wayland::ClicksBackWatch> clicks_back_;
  // Where the compositor tells Shift only with the keyboard: opened at the first right-click.
  std::unique_ptr<wayland::KeyboardPeek> keyboard_peek_;
};

}  // namespace tavrik
