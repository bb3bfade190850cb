#include "platform/wayland/wayland_outputs.h"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "clock/monitor_choice.h"
#include "platform/wayland/wayland_connection.h"

namespace tavrik::wayland {
namespace {

PixelRect RectOf(const GdkRectangle& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

wl_output* WlOutput(GdkMonitor* monitor) {
  return GDK_IS_WAYLAND_MONITOR(monitor) ? gdk_wayland_monitor_get_wl_output(monitor) : nullptr;
}

}  // namespace

Outputs::Outputs() : display_(gdk_display_get_default()), places_(WlDisplayOf(display_)) {
  if (display_ == nullptr) return;
  places_.OnChange([this] { Changed(this); });
  auto on_added = +[](GdkDisplay*, GdkMonitor* monitor, Outputs* self) {
    self->Watch(monitor);
    Changed(self);
  };
  auto on_removed = +[](GdkDisplay*, GdkMonitor* monitor, Outputs* self) {
    self->places_.Forget(WlOutput(monitor));
    Changed(self);
  };
  g_signal_connect(display_, "monitor-added", G_CALLBACK(on_added), this);
  g_signal_connect(display_, "monitor-removed", G_CALLBACK(on_removed), this);
  for (int i = 0; i < gdk_display_get_n_monitors(display_); ++i) {
    Watch(gdk_display_get_monitor(display_, i));
  }
}

Outputs::~Outputs() {
  if (display_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(display_, this);
  for (int i = 0; i < gdk_display_get_n_monitors(display_); ++i) {
    g_signal_handlers_disconnect_by_data(gdk_display_get_monitor(display_, i), this);
  }
}

void Outputs::OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

void Outputs::Watch(GdkMonitor* monitor) {
  places_.Watch(WlOutput(monitor));
  auto on_notify = +[](GdkMonitor*, GParamSpec*, Outputs* self) { Changed(self); };
  g_signal_connect(monitor, "notify::geometry", G_CALLBACK(on_notify), this);
  g_signal_connect(monitor, "notify::scale-factor", G_CALLBACK(on_notify), this);
}

void Outputs::Changed(Outputs* self) {
  self->stale_ = true;
  if (self->changed_) self->changed_();
  // GDK may still hold a monitor it tells has gone while its handlers run: read afresh after.
  self->stale_ = true;
}

const std::vector<Output>& Outputs::List() const {
  if (stale_) Read();
  return outputs_;
}

void Outputs::Read() const {
  stale_ = false;
  std::vector<Output>& outputs = outputs_;
  outputs.clear();  // keeps its room
  monitors_.clear();
  if (display_ == nullptr) return;
  bool any_primary = false;
  for (int i = 0; i < gdk_display_get_n_monitors(display_); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display_, i);
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    if (geometry.width <= 0 || geometry.height <= 0) continue;  // not yet described
    const bool primary = !any_primary && gdk_monitor_is_primary(monitor);
    any_primary = any_primary || primary;
    const PixelRect layout = places_.Of(WlOutput(monitor)).value_or(RectOf(geometry));
    outputs.push_back(
        {layout, std::max(1, gdk_monitor_get_scale_factor(monitor)), primary, monitor});
  }
  if (!any_primary && !outputs.empty()) outputs.front().primary = true;
  for (const Output& output : outputs) monitors_.push_back({output.layout, output.primary});
}

Output Outputs::Holding(const PixelRect& layout) const {
  const std::vector<Output>& outputs = List();
  if (outputs.empty()) return {{0, 0, 1, 1}, 1, true, nullptr};
  const PixelRect holding = MonitorHolding(layout, monitors_);
  for (const Output& output : outputs) {
    if (output.layout == holding) return output;
  }
  return outputs.front();
}

}  // namespace tavrik::wayland
