#include "platform/wayland/wayland_platform.h"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <cstdlib>

#include <malloc.h>

#include "clock/monitor_choice.h"
#include "platform/posix/rect_region.h"
#include "platform/wayland/gtk_dialogs.h"
#include "platform/wayland/gtk_menu.h"
#include "platform/wayland/layer_drag.h"
#include "platform/wayland/wayland_connection.h"
#include "skin/scale.h"
#include "skin/zoom.h"

namespace tavrik {
namespace {

constexpr double kLayoutDpi = 96;

}  // namespace

WaylandPlatform::WaylandPlatform() = default;
WaylandPlatform::~WaylandPlatform() = default;

// Screen: the core's pixels are layout pixels times the scale of the watch's output, or at a
// fractional scale times the watch's zoom there; the watch's picture is in device pixels.

int WaylandPlatform::Scale120() const {
  if (preferred_scale120_ > 0 && surface_globals_ && surface_globals_->FractionalScaleOffered()) {
    return preferred_scale120_;
  }
  const int whole = outputs_.Holding(window_ ? window_->Layout() : PixelRect{0, 0, 1, 1}).scale;
  return whole * kScaleDenominator;
}

bool WaylandPlatform::FractionalScale() const { return !WholeScale(Scale120()); }

int WaylandPlatform::Scale() const { return CorePixelsPerLayoutPixel(Scale120()); }

std::vector<Monitor> WaylandPlatform::Monitors() {
  const int scale = Scale();
  std::vector<Monitor> monitors;
  for (const wayland::Output& output : outputs_.List()) {
    monitors.push_back({Zoomed(output.layout, scale), output.primary});
  }
  if (monitors.empty()) monitors.push_back({{0, 0, 1920 * scale, 1080 * scale}, true});
  return monitors;
}

double WaylandPlatform::TwipsPerPixelX() { return kTwipsPerInch / (kLayoutDpi * Scale()); }
double WaylandPlatform::TwipsPerPixelY() { return kTwipsPerInch / (kLayoutDpi * Scale()); }
double WaylandPlatform::ClockWindowDpi() {
  return kLayoutDpi * Scale120() / kScaleDenominator;
}

// The clock window.

void WaylandPlatform::CreateClockWindow(ClockEvents& events) {
  events_ = &events;
  surface_globals_ =
      std::make_unique<wayland::SurfaceGlobals>(wayland::WlDisplayOf(gdk_display_get_default()));
  window_ = std::make_unique<wayland::LayerWindow>(events, surface_globals_.get());
  window_->OnPreferredScale([this, &events](int scale120) {
    if (scale120 == preferred_scale120_) return;
    preferred_scale120_ = scale120;
    // The picture the core gave, at the new scale, before the core works out its zoom again:
    // the zoom may well stay, and the core then gives nothing new.
    window_->Rescale(Scale120());
    if (core_size_.width > 0) SetClockWindowSize(core_size_);
    events.OnDisplayChange();
  });
  timer_.Attach(events);
  // A new zone shows at once, as a stepped clock does.
  zone_watch_ = std::make_unique<wayland::ZoneWatch>([this] { timer_.TickNow(); });
  outputs_.OnChange([&events] { events.OnDisplayChange(); });
  window_->OnClosed([this] {
    window_->Hide();
    // Once GDK has let go of the gone output, on the output now holding the place.
    g_idle_add(
        +[](void* self) {
          auto* platform = static_cast<WaylandPlatform*>(self);
          const PixelRect place = platform->window_->Layout();
          platform->window_->MoveTo({place.left, place.top}, platform->outputs_.Holding(place));
          platform->window_->Show();
          return G_SOURCE_REMOVE;
        },
        this);
  });
}

PixelRect WaylandPlatform::ClockWindowRect() {
  if (!window_) return {};
  const PixelRect rect = Zoomed(window_->Layout(), Scale());
  if (!FractionalScale()) return rect;
  return {rect.left, rect.top, rect.left + core_size_.width, rect.top + core_size_.height};
}

void WaylandPlatform::SetClockWindowSize(PixelSize size) {
  if (!window_) return;
  core_size_ = size;
  const int scale120 = Scale120();
  if (!WholeScale(scale120)) {
    // The core's size is the picture's, in device pixels.
    window_->Resize({ExactLayoutLength(size.width, scale120),
                     ExactLayoutLength(size.height, scale120)});
    return;
  }
  const int scale = Scale();
  window_->Resize({CeilDivide(size.width, scale), CeilDivide(size.height, scale)});
}

void WaylandPlatform::MoveClockWindow(PixelPoint top_left) {
  if (!window_) return;
  const int scale = Scale();
  const PixelRect now = window_->Layout();
  const PixelPoint to{FloorDivide(top_left.x, scale), FloorDivide(top_left.y, scale)};
  const PixelRect at{to.x, to.y, to.x + now.right - now.left, to.y + now.bottom - now.top};
  window_->MoveTo(to, outputs_.Holding(at));
}

void WaylandPlatform::ShowClockWindowTopMost() {
  if (window_) window_->Show();  // the overlay layer is above every normal window already
}

void WaylandPlatform::ShowPicture(const PixelImage& picture, int factor) {
  if (window_) window_->SetPicture(picture, factor, Scale120());
}

void WaylandPlatform::SetToolTip(const std::string& text) {
  if (window_) window_->SetTip(text);
}

void WaylandPlatform::SetWindowIcon(const IconImage& icon) { icon_ = icon; }

// Outline.

bool WaylandPlatform::SetWindowRgn(std::unique_ptr<NativeRegion> region) {
  const auto* rects = dynamic_cast<const RectRegion*>(region.get());
  if (rects == nullptr || !window_) return false;
  window_->SetOutline(rects->rects(), Scale120());
  return true;
}

// Timer and messages.

void WaylandPlatform::StartTimer(std::chrono::milliseconds delay) { timer_.Start(delay); }
void WaylandPlatform::StopTimer() { timer_.Stop(); }

void WaylandPlatform::ProcessMessages() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// The desktop: the active window as the compositor tells of it, in layout pixels.

wayland::ActiveWindowSource& WaylandPlatform::ActiveWindow() {
  if (!active_window_) {
    active_window_ =
        wayland::OpenActiveWindowSource(wayland::WlDisplayOf(gdk_display_get_default()));
    active_window_events_ = std::make_unique<wayland::ActiveWindowEvents>(*active_window_);
  }
  return *active_window_;
}

WindowRef WaylandPlatform::ForegroundWindow() { return ActiveWindow().Active(); }

void WaylandPlatform::ReadWindowTitle(WindowRef window, std::size_t max_bytes, std::string& title) {
  ActiveWindow().ReadTitle(window, title);
  if (title.size() > max_bytes) title.resize(max_bytes);
}

std::optional<PixelRect> WaylandPlatform::WindowOuterRect(WindowRef window) {
  const auto rect = ActiveWindow().OuterRect(window);
  if (!rect) return std::nullopt;
  return Zoomed(*rect, Scale());
}

// A Wayland client may activate a window only with a token from the compositor, which the
// watch has none of: the window stays as it is.
void WaylandPlatform::ActivateWindowTitled(const std::string&) {}

// Modal work.

void WaylandPlatform::DragClockWindow() {
  if (window_) wayland::DragLayerWindow(*window_, outputs_);
}

int WaylandPlatform::PopupMenu(const std::vector<MenuEntry>& entries) {
  return wayland::PopupMenuAtPointer(entries);
}

void WaylandPlatform::ShowAboutModal(const AboutBoxLayout& layout) {
  wayland::ShowAboutBox(layout, icon_ ? &*icon_ : nullptr);
}

void WaylandPlatform::MessageBox(const std::string& text, const std::string& caption) {
  wayland::ShowMessageBox(text, caption);
}

// Time and life.

int WaylandPlatform::Run() {
  malloc_trim(0);  // what the start-up freed goes back to the system
  gtk_main();
  return 0;
}

void WaylandPlatform::EndProgram() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  std::_Exit(0);
}

}  // namespace tavrik
