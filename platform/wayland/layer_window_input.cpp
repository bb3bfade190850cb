// The layer window's input: the pointer on the watch, its region (the outline), the grab a
// drag takes, the tip and the compositor's close.
#include "platform/wayland/layer_window.h"

#include <gtk/gtk.h>

#include "platform/posix/core_button.h"
#include "skin/scale.h"

namespace tavrik::wayland {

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

void LayerWindow::ApplyInputRegion() {
  if (!outline_ || !gtk_widget_get_realized(window_)) return;
  cairo_region_t* region = cairo_region_create();
  if (click_through_) {  // nothing of the watch takes the pointer; the subsurface never does
    gtk_widget_input_shape_combine_region(window_, region);
    cairo_region_destroy(region);
    return;
  }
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

int LayerWindow::OnButton(GtkWidget*, GdkEvent* event, LayerWindow* self) {
  if (self->grab_) {
    self->grab_(*event);
    return TRUE;
  }
  if (event->type == GDK_BUTTON_RELEASE) self->GiveBackKeyboardSoon();
  if (event->type != GDK_BUTTON_PRESS) return TRUE;  // double clicks are two presses already
  self->last_press_ = {static_cast<int>(event->button.x), static_cast<int>(event->button.y)};
  self->last_press_state_ = event->button.state;
  if (const int button = CoreButton(event->button.button)) {
    self->pressing_ = true;
    self->events_.OnMouseDown(button);
    self->pressing_ = false;
  }
  // The menu closed, the drag ended, or the button is still held: then at its release.
  self->GiveBackKeyboardSoon();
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
