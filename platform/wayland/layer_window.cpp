#include "platform/wayland/layer_window.h"

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/posix/core_button.h"
#include "skin/picture_steps.h"
#include "skin/pixel_box.h"
#include "skin/scale.h"

namespace tavrik::wayland {
namespace {

constexpr char kCaption[] = "Tavrik";
constexpr char kNamespace[] = "tavrik";

// The tip as the other builds draw theirs: black text on the classic pale yellow, in a
// one-pixel black frame, rather than the theme's.
constexpr char kTipStyle[] =
    "tooltip, tooltip.background { background-color: #ffffe1; background-image: none;"
    " border: 1px solid black; border-radius: 0; box-shadow: none; padding: 0; margin: 0; }"
    "tooltip decoration { box-shadow: none; border-radius: 0; }"
    "tooltip * { padding: 0; margin: 0; }"
    "tooltip label { color: black; text-shadow: none; padding: 2px 3px;"
    " font: 9pt \"Noto Sans CJK JP\"; }";

void StyleTips(GtkWidget* widget) {
  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, kTipStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(widget),
                                            GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
}

// The window's own Wayland surface, once it has one.
wl_surface* SurfaceOf(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || !GDK_IS_WAYLAND_WINDOW(window)) return nullptr;
  return gdk_wayland_window_get_wl_surface(window);
}

}  // namespace

LayerWindow::LayerWindow(ClockEvents& events, SurfaceGlobals* globals)
    : events_(events), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), globals_(globals) {
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, kCaption);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_resizable(window, FALSE);
  gtk_layer_init_for_window(window);
  gtk_layer_set_namespace(window, kNamespace);
  gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
  gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
  gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
  // The margins are the place on the output itself, whatever panels reserve.
  gtk_layer_set_exclusive_zone(window, -1);
  gtk_layer_set_keyboard_interactivity(window, FALSE);
  gtk_widget_set_app_paintable(window_, TRUE);
  StyleTips(window_);
  if (GdkVisual* argb = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
    gtk_widget_set_visual(window_, argb);
  }
  gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                     GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(window_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(OnButton), this);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(window_, "enter-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(window_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  // The tip's text is asked for when it shows, not set at every tick.
  g_signal_connect(window_, "query-tooltip", G_CALLBACK(OnTipQuery), this);
  // GTK may give the window a new surface each time it maps it.
  gtk_widget_add_events(window_, GDK_STRUCTURE_MASK);
  g_signal_connect(window_, "map-event", G_CALLBACK(OnMapped), this);
  // and takes the old one away when it unmaps it: what hangs on to it goes first.
  g_signal_connect(window_, "unmap", G_CALLBACK(OnUnmap), this);
}

LayerWindow::~LayerWindow() {
  if (show_soon_ != 0) g_source_remove(show_soon_);
  exact_.reset();
  preferred_.reset();
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
  if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

PixelRect LayerWindow::Layout() const { return layout_; }

void LayerWindow::Resize(PixelSize layout_size) {
  const int w = std::max(layout_size.width, 1), h = std::max(layout_size.height, 1);
  layout_.right = layout_.left + w;
  layout_.bottom = layout_.top + h;
  gtk_widget_set_size_request(window_, w, h);
  gtk_window_resize(GTK_WINDOW(window_), w, h);
  ApplyInputRegion();
  if (OwnBuffers()) ShowOwnSoon();  // the viewport spans the new size
}

void LayerWindow::MoveTo(PixelPoint layout_top_left, const Output& output) {
  const int w = layout_.right - layout_.left, h = layout_.bottom - layout_.top;
  layout_ = {layout_top_left.x, layout_top_left.y, layout_top_left.x + w, layout_top_left.y + h};
  GtkWindow* window = GTK_WINDOW(window_);
  if (output.monitor != nullptr) gtk_layer_set_monitor(window, output.monitor);
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_LEFT, layout_.left - output.layout.left);
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_TOP, layout_.top - output.layout.top);
}

void LayerWindow::Show() {
  gtk_widget_show(window_);
  shown_ = true;
  ApplyInputRegion();
}

void LayerWindow::Hide() {
  gtk_widget_hide(window_);
  shown_ = false;
}

void LayerWindow::SetPicture(const PixelImage& picture, int factor, int scale120) {
  ZoomInto(blocks_, picture, factor);
  if (stand_in_) stand_in_->SetPicture(picture, factor, scale120);
  scale120 = std::max(scale120, 1);
  if (blocks_ == picture_ && scale120 == scale120_) return;
  const bool same_frame =
      blocks_.width == picture_.width && blocks_.height == picture_.height && scale120 == scale120_;
  const PixelRect changed =
      same_frame ? ChangedBox(picture_, blocks_) : PixelRect{0, 0, blocks_.width, blocks_.height};
  std::swap(picture_, blocks_);  // both buffers stay, for the next tick
  SetScale(scale120);
  Rebuild(changed);
}

LayerWindow& LayerWindow::StartStandIn(ClockEvents& quiet, const Output& output) {
  stand_in_ = std::make_unique<LayerWindow>(quiet, globals_);
  stand_in_->picture_ = picture_;
  stand_in_->SetScale(scale120_);
  stand_in_->outline_ = outline_;
  stand_in_->Resize({layout_.right - layout_.left, layout_.bottom - layout_.top});
  stand_in_->MoveTo({layout_.left, layout_.top}, output);
  stand_in_->Rebuild({0, 0, picture_.width, picture_.height});
  stand_in_->Show();
  picture_hidden_ = true;
  if (exact_) exact_->Hide();  // kept, for the same reason as it is made at the map
  if (!OwnBuffers()) gtk_widget_queue_draw(window_);
  return *stand_in_;
}

void LayerWindow::EndStandIn() {
  picture_hidden_ = false;
  if (OwnBuffers()) {
    ShowOwnSoon();
  } else {
    gtk_widget_queue_draw(window_);
  }
  stand_in_.reset();
}

void LayerWindow::SetScale(int scale120) {
  const bool was_own = OwnBuffers();
  scale120_ = std::max(scale120, 1);
  if (was_own && !OwnBuffers()) exact_.reset();
  if (!was_own && OwnBuffers()) gtk_widget_queue_draw(window_);  // GTK's picture goes
}

bool LayerWindow::OwnBuffers() const {
  return globals_ != nullptr && globals_->OwnBuffersAt(scale120_);
}

PixelRect LayerWindow::Whole() const { return {0, 0, picture_.width, picture_.height}; }

void LayerWindow::ShowOwnSoon() {
  if (show_soon_ != 0) return;
  show_soon_ = g_idle_add(
      +[](void* self) {
        auto* window = static_cast<LayerWindow*>(self);
        window->show_soon_ = 0;
        if (window->OwnBuffers()) window->ShowOwn(window->Whole());
        return G_SOURCE_REMOVE;
      },
      this);
}

void LayerWindow::ShowOwn(PixelRect changed) {
  if (show_soon_ != 0) {  // what waits is shown now, with the rest
    g_source_remove(show_soon_);
    show_soon_ = 0;
    changed = Whole();
  }
  wl_surface* parent = SurfaceOf(window_);
  if (picture_hidden_ || parent == nullptr || picture_.width == 0) return;
  if (!exact_ || exact_->parent() != parent) {
    exact_.reset();
    exact_ = std::make_unique<ExactSurface>(*globals_, parent);
  }
  const int w = layout_.right - layout_.left, h = layout_.bottom - layout_.top;
  exact_->Show(argb_, picture_.width, picture_.height, changed,
               {DeviceLength(w, scale120_), DeviceLength(h, scale120_), w, h});
}

void LayerWindow::Rescale(int scale120) {
  if (scale120 == scale120_) return;
  SetScale(scale120);
  Rebuild({0, 0, picture_.width, picture_.height});
  ApplyInputRegion();
  if (stand_in_) stand_in_->Rescale(scale120);
}

void LayerWindow::OnPreferredScale(std::function<void(int)> handler) {
  preferred_changed_ = std::move(handler);
}

void LayerWindow::OnUnmap(GtkWidget*, LayerWindow* self) {
  self->exact_.reset();
  self->preferred_.reset();
}

int LayerWindow::OnMapped(GtkWidget*, GdkEvent*, LayerWindow* self) {
  wl_surface* surface = SurfaceOf(self->window_);
  if (self->globals_ != nullptr && self->preferred_changed_ &&
      (!self->preferred_ || self->preferred_->surface() != surface)) {
    self->preferred_ = std::make_unique<PreferredScale>(
        *self->globals_, surface, [self](int scale120) { self->preferred_changed_(scale120); });
  }
  // At once, before GTK gives the new surface its first buffer: a subsurface made after that
  // was seen never to show on sway 1.7 while nothing else repainted its place.
  if (self->OwnBuffers()) self->ShowOwn(self->Whole());
  return FALSE;
}

void LayerWindow::SetOutline(std::vector<PixelRect> rects, int scale120) {
  outline_ = std::move(rects);
  SetScale(scale120);
  Rebuild({0, 0, picture_.width, picture_.height});
  ApplyInputRegion();
}

void LayerWindow::SetTip(const std::string& text) {
  if (text == tip_) return;
  const bool had_tip = !tip_.empty();
  tip_ = text;  // the same length every second: no allocation
  if (had_tip != !tip_.empty()) gtk_widget_set_has_tooltip(window_, !tip_.empty());
  // A shown tip follows the ticks; a hidden one is asked for its text when it shows.
  if (hovered_) gtk_widget_trigger_tooltip_query(window_);
}

void LayerWindow::GrabPointerEvents(std::function<void(const GdkEvent&)> handler) {
  grab_ = std::move(handler);
}

void LayerWindow::Rebuild(const PixelRect& changed) {
  const int w = picture_.width, h = picture_.height;
  if (w == 0 || h == 0) return;
  const bool same_size = surface_ != nullptr && cairo_image_surface_get_width(surface_) == w &&
                         cairo_image_surface_get_height(surface_) == h;
  if (same_size) cairo_surface_flush(surface_);
  // Outside the outline nothing at all: the compositor shows what lies beneath.
  MaskToOutline(argb_, picture_, outline_ ? &*outline_ : nullptr);
  if (OwnBuffers()) {
    if (changed == Whole()) {
      ShowOwnSoon();
    } else {
      ShowOwn(changed);
    }
    return;
  }
  if (same_size) {
    cairo_surface_mark_dirty(surface_);  // the same memory, which the surface draws from
  } else {
    if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb_.data()),
                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    pattern_ = cairo_pattern_create_for_surface(surface_);
    cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
  }
  // GTK draws at a whole scale only.
  const int scale = std::max(scale120_ / kScaleDenominator, 1);
  cairo_surface_set_device_scale(surface_, scale, scale);
  if (Empty(changed)) return;
  const int left = FloorDivide(changed.left, scale), top = FloorDivide(changed.top, scale);
  gtk_widget_queue_draw_area(window_, left, top, CeilDivide(changed.right, scale) - left,
                             CeilDivide(changed.bottom, scale) - top);
}

void LayerWindow::ApplyInputRegion() {
  if (!outline_ || !gtk_widget_get_realized(window_)) return;
  cairo_region_t* region = cairo_region_create();
  // Every layout pixel that shows any of the outline's device pixels.
  const auto low = [&](int device) { return FloorDivide(device * kScaleDenominator, scale120_); };
  const auto high = [&](int device) { return CeilDivide(device * kScaleDenominator, scale120_); };
  for (const PixelRect& r : *outline_) {
    const cairo_rectangle_int_t logical{low(r.left), low(r.top), high(r.right) - low(r.left),
                                        high(r.bottom) - low(r.top)};
    cairo_region_union_rectangle(region, &logical);
  }
  gtk_widget_input_shape_combine_region(window_, region);
  cairo_region_destroy(region);
}

int LayerWindow::OnDraw(GtkWidget*, void* cairo, LayerWindow* self) {
  auto* cr = static_cast<cairo_t*>(cairo);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (self->surface_ == nullptr || self->picture_hidden_ || self->OwnBuffers()) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  } else {
    cairo_set_source(cr, self->pattern_);
  }
  cairo_paint(cr);
  return TRUE;
}

int LayerWindow::OnButton(GtkWidget*, GdkEvent* event, LayerWindow* self) {
  if (self->grab_) {
    self->grab_(*event);
    return TRUE;
  }
  if (event->type != GDK_BUTTON_PRESS) return TRUE;  // double clicks are two presses already
  self->last_press_ = {static_cast<int>(event->button.x), static_cast<int>(event->button.y)};
  if (const int button = CoreButton(event->button.button)) self->events_.OnMouseDown(button);
  return TRUE;
}

int LayerWindow::OnMotion(GtkWidget*, GdkEvent* event, LayerWindow* self) {
  self->hovered_ = true;
  if (self->grab_) {
    self->grab_(*event);
    return TRUE;
  }
  self->events_.OnMouseMove();
  return FALSE;  // the tooltip machinery sees it too
}

int LayerWindow::OnLeave(GtkWidget*, GdkEvent*, LayerWindow* self) {
  self->hovered_ = false;
  return FALSE;
}

int LayerWindow::OnTipQuery(GtkWidget*, int, int, int, void* tooltip, LayerWindow* self) {
  if (self->tip_.empty()) return FALSE;
  gtk_tooltip_set_text(static_cast<GtkTooltip*>(tooltip), self->tip_.c_str());
  return TRUE;
}

int LayerWindow::OnDelete(GtkWidget*, GdkEvent*, LayerWindow* self) {
  if (self->closed_) self->closed_();
  return TRUE;
}

}  // namespace tavrik::wayland
