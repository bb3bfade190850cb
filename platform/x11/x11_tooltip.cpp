#include "platform/x11/x11_tooltip.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "clock/monitor_choice.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_screen.h"

namespace tavrik::x11 {
namespace {

constexpr double kShowDelaySeconds = 0.5;
constexpr int kBelowPointer = 20;  // clear of the pointer's arrow
constexpr int kPadding = 3;
constexpr Fl_Color kTextColour = FL_BLACK;

}  // namespace

void HoverTip::TipWindow::draw() {
  // A window's x() and y() are its place on the screen; its own drawing starts at 0, 0. The
  // whole box is painted each time, so no earlier text shows through the new.
  draw_box(box(), 0, 0, w(), h(), color());
  fl_color(kTextColour);
  fl_font(labelfont(), labelsize());
  fl_draw(text_.c_str(), 0, 0, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
}

HoverTip::HoverTip() = default;

HoverTip::~HoverTip() { Fl::remove_timeout(ShowNow, this); }

void HoverTip::SetText(const std::string& text) {
  text_ = text;
  if (!window_ || !window_->shown() || !window_->visible()) return;
  FitToText();
  window_->redraw();
}

void HoverTip::Hover(int root_x, int root_y) {
  if (window_ && window_->visible()) return;  // a shown tip stays where it first appeared
  anchor_x_ = root_x;
  anchor_y_ = root_y;
  Fl::remove_timeout(ShowNow, this);
  Fl::add_timeout(kShowDelaySeconds, ShowNow, this);
}

void HoverTip::Hide() {
  Fl::remove_timeout(ShowNow, this);
  if (window_) window_->hide();
}

void HoverTip::ShowNow(void* self) { static_cast<HoverTip*>(self)->Show(); }

void HoverTip::Show() {
  if (text_.empty()) return;
  if (!window_) {
    window_ = std::make_unique<TipWindow>(text_);
    window_->end();
    window_->set_override();
    window_->set_tooltip_window();
    window_->box(FL_BORDER_BOX);
    window_->color(fl_rgb_color(255, 255, 225));
    window_->labelfont(FL_HELVETICA);
  }
  // A shown tip stays where it appeared, so its monitor is looked up once, not at each tick.
  monitor_ = MonitorAt({anchor_x_, anchor_y_}, ListMonitors(fl_display));
  FitToText();
  window_->show();
}

void HoverTip::FitToText() {
  // In points, as the desktop's own tips: the display is open by the time a tip shows.
  const int text_size = PointsToPixels(fl_display, kSmallTextPoints);
  window_->labelsize(text_size);
  fl_font(window_->labelfont(), window_->labelsize());
  int w = 0, h = 0;
  fl_measure(text_.c_str(), w, h, 0);
  w += 2 * kPadding;
  h += 2 * kPadding;
  // Below the pointer, or above it near the bottom, and never onto another monitor.
  int y = anchor_y_ + kBelowPointer;
  if (y + h > monitor_.bottom) y = anchor_y_ - h - 2;
  const PixelPoint at = KeptWithin(monitor_, {w, h}, {anchor_x_, y});
  window_->resize(at.x, at.y, w, h);
}

}  // namespace tavrik::x11
