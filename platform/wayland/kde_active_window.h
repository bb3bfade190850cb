// The active window on KWin, from org_kde_plasma_window_management: each window's title, state
// and geometry as KWin sends them, native and X windows alike. KWin 5.27 offers the interface
// only to a program with a desktop entry whose Exec is that program's absolute path and whose
// X-KDE-Wayland-Interfaces names it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/wayland_active_window.h"

struct wl_event_queue;
struct wl_proxy;
struct wl_registry;
struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

namespace tavrik::wayland {

// Its events travel on a queue of its own on the program's Wayland connection: whoever reads
// the connection (GTK's main loop) sorts them onto it, and a follow step hands them to this
// class, so they are taken in order and none is missed, and a still desktop costs nothing.
class KdeActiveWindow final : public ActiveWindowSource {
 public:
  // Empty when the compositor does not offer the interface to this program.
  static std::unique_ptr<KdeActiveWindow> Open(wl_display* display);
  ~KdeActiveWindow() override;
  KdeActiveWindow(const KdeActiveWindow&) = delete;
  KdeActiveWindow& operator=(const KdeActiveWindow&) = delete;

  WindowRef Active() override;
  void ReadTitle(WindowRef window, std::string& title) override;
  std::optional<PixelRect> OuterRect(WindowRef window) override;

 private:
  // What KWin has said of one window.
  struct Known {
    KdeActiveWindow* owner = nullptr;
    org_kde_plasma_window* proxy = nullptr;
    WindowRef ref = 0;
    std::string title;
    std::optional<PixelRect> rect;
  };

  explicit KdeActiveWindow(wl_display* display);
  void Take(org_kde_plasma_window* proxy);
  void Forget(Known* window);
  Known* Find(WindowRef ref);
  void Sync();

  static void OnGlobal(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnWindow(void* self, org_kde_plasma_window_management*, std::uint32_t id);
  static void OnWindowWithUuid(void* self, org_kde_plasma_window_management*, std::uint32_t id,
                               const char* uuid);
  static void OnState(void* known, org_kde_plasma_window*, std::uint32_t flags);
  static void OnTitle(void* known, org_kde_plasma_window*, const char* title);
  static void OnGeometry(void* known, org_kde_plasma_window*, std::int32_t x, std::int32_t y,
                         std::uint32_t width, std::uint32_t height);
  static void OnUnmapped(void* known, org_kde_plasma_window*);

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_proxy* display_on_queue_ = nullptr;  // the display as seen from our queue
  wl_registry* registry_ = nullptr;
  org_kde_plasma_window_management* management_ = nullptr;
  std::uint32_t version_ = 0;
  std::vector<std::unique_ptr<Known>> windows_;
  Known* active_ = nullptr;
  WindowRef next_ref_ = 1;  // never reused, so a closed window's number names no newer one
};

}  // namespace tavrik::wayland
