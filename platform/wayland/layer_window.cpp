// The layer window and its place: the GTK window on its layer and output, its scale and
// surface, the stand-in a drag moves, and which presenter shows the picture.
#include "platform/wayland/layer_window.h"

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/posix/translucent.h"
#include "platform/wayland/gtk_tip_style.h"
#include "skin/picture_steps.h"
#include "skin/scale.h"

namespace tavrik::wayland {
namespace {

constexpr char kCaption[] = "Tavrik";
constexpr char kNamespace[] = "tavrik";

// The window's own Wayland surface, once it has one.
wl_surface* SurfaceOf(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  // Null until the window is realized, so callers must be ready for that.
  if (window == nullptr || !GDK_IS_WAYLAND_WINDOW(window)) return nullptr;
  return gdk_wayland_window_get_wl_surface(window);
}

}  // namespace

LayerWindow::LayerWindow(ClockEvents& events, SurfaceGlobals* globals)
    : events_(events), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), globals_(globals) {
  if (globals_ != nullptr) {
    own_ = std::make_unique<OwnBufferPicture>(*globals_, [this] {
      if (OwnBuffers()) ShowOwn(Whole());
    });
  }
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
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
}

LayerWindow::~LayerWindow() {
  own_.reset();  // the subsurface, before the surface it hangs on
  preferred_.reset();
  g_signal_handlers_disconnect_by_data(window_, this);
  if (give_back_keyboard_ != 0) g_source_remove(give_back_keyboard_);
  gtk_widget_destroy(window_);
}

PixelRect LayerWindow::Layout() const { return layout_; }

void LayerWindow::Resize(PixelSize layout_size) {
  const int w = std::max(layout_size.width, 1), h = std::max(layout_size.height, 1);
  layout_.right = layout_.left + w;
  layout_.bottom = layout_.top + h;
  gtk_widget_set_size_request(window_, w, h);
  gtk_window_resize(GTK_WINDOW(window_), w, h);
  ApplyInputRegion();
  if (OwnBuffers()) own_->ShowSoon();  // the viewport spans the new size
}

void LayerWindow::MoveTo(PixelPoint layout_top_left, const Output& output) {
  const int w = layout_.right - layout_.left, h = layout_.bottom - layout_.top;
  layout_ = {layout_top_left.x, layout_top_left.y, layout_top_left.x + w, layout_top_left.y + h};
  GtkWindow* window = GTK_WINDOW(window_);
  if (output.monitor != nullptr) gtk_layer_set_monitor(window, output.monitor);
  // Margins count from the output's own corner: a layout x of 2000 on an output whose left edge is
  // at 1920 gives a left margin of 80.
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_LEFT, layout_.left - output.layout.left);
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_TOP, layout_.top - output.layout.top);
}

void LayerWindow::Show() {
  // This also realizes the window. ApplyInputRegion does nothing before that, so it has to follow
  // here even if the outline was set long ago.
  gtk_widget_show(window_);
  shown_ = true;
  ApplyInputRegion();
}

void LayerWindow::Hide() {
  // Unmapping runs OnUnmap, which drops exact_ and preferred_; the map after the next Show brings
  // them back.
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
  stand_in_->opacity_ = opacity_;
  stand_in_->SetLayer(layer_);
  stand_in_->Resize({layout_.right - layout_.left, layout_.bottom - layout_.top});
  stand_in_->MoveTo({layout_.left, layout_.top}, output);
  stand_in_->Rebuild({0, 0, picture_.width, picture_.height});
  stand_in_->Show();
  picture_hidden_ = true;
  if (own_) own_->Hide();  // kept, for the same reason as it is made at the map
  if (!OwnBuffers()) gtk_widget_queue_draw(window_);
  return *stand_in_;
}

void LayerWindow::EndStandIn() {
  picture_hidden_ = false;
  if (OwnBuffers()) {
    own_->ShowSoon();
  } else {
    gtk_widget_queue_draw(window_);
  }
  stand_in_.reset();
}

void LayerWindow::SetScale(int scale120) {
  const bool was_own = OwnBuffers();
  scale120_ = std::max(scale120, 1);
  if (was_own && !OwnBuffers()) own_->Forget();
  if (!was_own && OwnBuffers()) gtk_widget_queue_draw(window_);  // GTK's picture goes
}

bool LayerWindow::OwnBuffers() const {
  return globals_ != nullptr && globals_->OwnBuffersAt(scale120_);
}

PixelRect LayerWindow::Whole() const { return {0, 0, picture_.width, picture_.height}; }

void LayerWindow::ShowOwn(const PixelRect& changed) {
  const PixelRect box = own_->TakeWaiting(changed, Whole());
  wl_surface* parent = SurfaceOf(window_);
  if (picture_hidden_ || parent == nullptr || picture_.width == 0) return;
  const int w = layout_.right - layout_.left, h = layout_.bottom - layout_.top;
  own_->Show(parent, argb_, picture_.width, picture_.height, box,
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
  if (self->own_) self->own_->Forget();
  self->preferred_.reset();
}

int LayerWindow::OnMapped(GtkWidget*, GdkEvent*, LayerWindow* self) {
  wl_surface* surface = SurfaceOf(self->window_);
  // Made only if a handler was set before the map. One that already serves this surface is kept,
  // since the protocol allows a surface just one fractional-scale object.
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

// Once this is called the outline counts even if it is empty: then nothing is drawn and no click
// is taken. Before the first call the whole rectangle is opaque and takes the pointer.
void LayerWindow::SetOutline(std::vector<PixelRect> rects, int scale120) {
  outline_ = std::move(rects);
  SetScale(scale120);
  Rebuild({0, 0, picture_.width, picture_.height});
  ApplyInputRegion();
}

void LayerWindow::Rebuild(const PixelRect& changed) {
  const int w = picture_.width, h = picture_.height;
  if (w == 0 || h == 0) return;
  drawn_.WillWrite(w, h);
  // Outside the outline nothing at all: the compositor shows what lies beneath.
  MaskToOutline(argb_, picture_, outline_ ? &*outline_ : nullptr);
  Fade(argb_, opacity_);
  if (OwnBuffers()) {
    if (changed == Whole()) {
      own_->ShowSoon();
    } else {
      ShowOwn(changed);
    }
    return;
  }
  // GTK draws at a whole scale only.
  drawn_.Written(window_, argb_, w, h, std::max(scale120_ / kScaleDenominator, 1), changed);
}

int LayerWindow::OnDraw(GtkWidget*, void* cairo, LayerWindow* self) {
  self->drawn_.Paint(static_cast<cairo_t*>(cairo), !self->picture_hidden_ && !self->OwnBuffers());
  return TRUE;
}

}  // namespace tavrik::wayland
