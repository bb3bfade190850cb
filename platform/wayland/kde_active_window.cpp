#include "platform/wayland/kde_active_window.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "plasma-window-management-client-protocol.h"

namespace tavrik::wayland {
namespace {

// What this code knows how to read; later versions add events it would have no handler for.
constexpr std::uint32_t kNewestVersion = 16;
constexpr std::uint32_t kDestructorVersion = 4;
constexpr std::uint32_t kUuidVersion = 13;

std::int32_t Fit(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::unique_ptr<KdeActiveWindow> KdeActiveWindow::Open(wl_display* display) {
  if (display == nullptr) return nullptr;
  std::unique_ptr<KdeActiveWindow> source(new KdeActiveWindow(display));
  source->Sync();  // the globals
  if (source->management_ == nullptr) return nullptr;
  source->Sync();  // the windows
  source->Sync();  // each window's title, state and geometry
  return source;
}

KdeActiveWindow::KdeActiveWindow(wl_display* display) : display_(display) {
  queue_ = wl_display_create_queue(display_);
  display_on_queue_ = static_cast<wl_proxy*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(display_on_queue_, queue_);
  registry_ = wl_display_get_registry(reinterpret_cast<wl_display*>(display_on_queue_));
  static const wl_registry_listener listener = {
      .global = OnGlobal,
      .global_remove = [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry_add_listener(registry_, &listener, this);
}

KdeActiveWindow::~KdeActiveWindow() {
  while (!windows_.empty()) Forget(windows_.back().get());
  if (management_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(management_));
  wl_registry_destroy(registry_);
  wl_proxy_wrapper_destroy(display_on_queue_);
  wl_display_flush(display_);
  wl_event_queue_destroy(queue_);
}

WindowRef KdeActiveWindow::Active() {
  // Only what the connection's reader has already sorted onto our queue: no system call.
  if (wl_display_dispatch_queue_pending(display_, queue_) > 0) {
    wl_display_flush(display_);  // the requests for windows that just came
  }
  return active_ != nullptr ? active_->ref : 0;
}

void KdeActiveWindow::ReadTitle(WindowRef window, std::string& title) {
  const Known* known = Find(window);
  if (known != nullptr) {
    title.assign(known->title);
  } else {
    title.clear();
  }
}

std::optional<PixelRect> KdeActiveWindow::OuterRect(WindowRef window) {
  const Known* known = Find(window);
  if (known == nullptr) return std::nullopt;
  return known->rect;
}

KdeActiveWindow::Known* KdeActiveWindow::Find(WindowRef ref) {
  if (ref == 0) return nullptr;
  if (active_ != nullptr && active_->ref == ref) return active_;  // the one follow mode asks of
  for (const auto& known : windows_) {
    if (known->ref == ref) return known.get();
  }
  return nullptr;
}

void KdeActiveWindow::Sync() { wl_display_roundtrip_queue(display_, queue_); }

void KdeActiveWindow::Take(org_kde_plasma_window* proxy) {
  static const org_kde_plasma_window_listener listener = {
      .title_changed = OnTitle,
      .app_id_changed = [](void*, org_kde_plasma_window*, const char*) {},
      .state_changed = OnState,
      .virtual_desktop_changed = [](void*, org_kde_plasma_window*, std::int32_t) {},
      .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
      .unmapped = OnUnmapped,
      .initial_state = [](void*, org_kde_plasma_window*) {},
      .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
      .geometry = OnGeometry,
      .icon_changed = [](void*, org_kde_plasma_window*) {},
      .pid_changed = [](void*, org_kde_plasma_window*, std::uint32_t) {},
      .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
      .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
      .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
      .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
      .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
      .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
  };
  auto known = std::make_unique<Known>();
  known->owner = this;
  known->proxy = proxy;
  known->ref = next_ref_++;
  org_kde_plasma_window_add_listener(proxy, &listener, known.get());
  windows_.push_back(std::move(known));
}

void KdeActiveWindow::Forget(Known* window) {
  if (active_ == window) active_ = nullptr;
  if (version_ >= kDestructorVersion) {
    org_kde_plasma_window_destroy(window->proxy);
  } else {
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(window->proxy));
  }
  std::erase_if(windows_, [window](const auto& known) { return known.get() == window; });
}

void KdeActiveWindow::OnGlobal(void* self, wl_registry* registry, std::uint32_t name,
                               const char* interface, std::uint32_t version) {
  auto& source = *static_cast<KdeActiveWindow*>(self);
  if (source.management_ != nullptr ||
      std::strcmp(interface, org_kde_plasma_window_management_interface.name) != 0) {
    return;
  }
  static const org_kde_plasma_window_management_listener listener = {
      .show_desktop_changed = [](void*, org_kde_plasma_window_management*, std::uint32_t) {},
      .window = OnWindow,
      .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
      .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
      .window_with_uuid = OnWindowWithUuid,
  };
  source.version_ = std::min(version, kNewestVersion);
  source.management_ = static_cast<org_kde_plasma_window_management*>(wl_registry_bind(
      registry, name, &org_kde_plasma_window_management_interface, source.version_));
  org_kde_plasma_window_management_add_listener(source.management_, &listener, self);
}

// Newer KWin names each window twice, by number and by uuid; the uuid is the one it keeps.
void KdeActiveWindow::OnWindow(void* self, org_kde_plasma_window_management* management,
                               std::uint32_t id) {
  auto& source = *static_cast<KdeActiveWindow*>(self);
  if (source.version_ >= kUuidVersion) return;
  source.Take(org_kde_plasma_window_management_get_window(management, id));
}

void KdeActiveWindow::OnWindowWithUuid(void* self, org_kde_plasma_window_management* management,
                                       std::uint32_t, const char* uuid) {
  auto& source = *static_cast<KdeActiveWindow*>(self);
  source.Take(org_kde_plasma_window_management_get_window_by_uuid(management, uuid));
}

void KdeActiveWindow::OnState(void* known, org_kde_plasma_window*, std::uint32_t flags) {
  auto& window = *static_cast<Known*>(known);
  KdeActiveWindow& source = *window.owner;
  if ((flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0) {
    source.active_ = &window;
  } else if (source.active_ == &window) {
    source.active_ = nullptr;
  }
}

void KdeActiveWindow::OnTitle(void* known, org_kde_plasma_window*, const char* title) {
  static_cast<Known*>(known)->title.assign(title != nullptr ? title : "");
}

void KdeActiveWindow::OnGeometry(void* known, org_kde_plasma_window*, std::int32_t x,
                                 std::int32_t y, std::uint32_t width, std::uint32_t height) {
  static_cast<Known*>(known)->rect =
      PixelRect{x, y, Fit(std::int64_t{x} + width), Fit(std::int64_t{y} + height)};
}

void KdeActiveWindow::OnUnmapped(void* known, org_kde_plasma_window*) {
  auto& window = *static_cast<Known*>(known);
  window.owner->Forget(&window);
}

}  // namespace tavrik::wayland
