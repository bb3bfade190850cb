#include "platform/x11/x11_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace tavrik::x11 {
namespace {

constexpr char kCaption[] = "Tavrik";

// The core numbers buttons as the toolkit it was made for: 1 left, 2 right, 4 middle.
int CoreButton(int fltk_button) {
  switch (fltk_button) {
    case FL_LEFT_MOUSE:
      return 1;
    case FL_RIGHT_MOUSE:
      return 2;
    case FL_MIDDLE_MOUSE:
      return 4;
    default:
      return 0;
  }
}

// FLTK calls a window's callback on Esc and on the window manager's close (WM_DELETE_WINDOW).
// Esc leaves the watch alone; the window manager's close is a request to end, as on Windows.
void OnCloseCallback(Fl_Widget*, void* events) {
  if (Fl::event() == FL_CLOSE) static_cast<ClockEvents*>(events)->OnCloseRequest();
}

}  // namespace

ClockWindow::ClockWindow(ClockEvents& events, HoverTip& tip)
    : Fl_Window(0, 0, 1, 1, kCaption), events_(events), tip_(tip) {
  end();
  clear_border();
  box(FL_NO_BOX);
  callback(OnCloseCallback, &events_);
  xclass("Tavrik");  // WM_CLASS, by which window managers and their rules know the watch
}

void ClockWindow::SetPicture(const PixelImage& picture, int factor) {
  factor = std::max(factor, 1);
  picture_width_ = picture.width * factor;
  picture_height_ = picture.height * factor;
  rgb_.clear();
  rgb_.reserve(picture.pixels.size() * 3 * factor * factor);
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row_start = rgb_.size();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.At(x, y);
      for (int copy = 0; copy < factor; ++copy) {
        rgb_.insert(rgb_.end(),
                    {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                     static_cast<unsigned char>(p)});
      }
    }
    const std::size_t row_end = rgb_.size();
    for (int copy = 1; copy < factor; ++copy) {
      for (std::size_t i = row_start; i < row_end; ++i) rgb_.push_back(rgb_[i]);
    }
  }
  redraw();
}

void ClockWindow::draw() {
  // Black only where the picture does not reach, so a repaint is the one PutImage.
  if (rgb_.empty() || w() > picture_width_ || h() > picture_height_) {
    fl_rectf(0, 0, w(), h(), FL_BLACK);
  }
  if (!rgb_.empty()) fl_draw_image(rgb_.data(), 0, 0, picture_width_, picture_height_, 3);
}

int ClockWindow::handle(int event) {
  switch (event) {
    case FL_PUSH:
      tip_.Hide();
      if (const int button = CoreButton(Fl::event_button())) events_.OnMouseDown(button);
      return 1;
    case FL_ENTER:
    case FL_MOVE:
      tip_.Hover(Fl::event_x_root(), Fl::event_y_root());
      events_.OnMouseMove();
      return 1;
    case FL_DRAG:  // no tip while a button is held
      events_.OnMouseMove();
      return 1;
    case FL_LEAVE:
      tip_.Hide();
      return 1;
    case FL_RELEASE:
      return 1;
    default:
      return Fl_Window::handle(event);
  }
}

}  // namespace tavrik::x11
