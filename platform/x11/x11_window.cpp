// Fl_X, through which FLTK makes a window of a chosen visual, is one of its internals.
#define FL_INTERNALS

#include "platform/x11/x11_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>

#include "platform/posix/core_button.h"
#include "platform/posix/translucent.h"
#include "skin/picture_steps.h"
#include "skin/pixel_box.h"

namespace tavrik::x11 {
namespace {

constexpr char kCaption[] = "Tavrik";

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
  // Found against the pixels on show, so a tick reads one picture besides the new one.
  ZoomInto(next_, picture, factor);
  const PixelRect changed = ChangedBox(shown_, next_);
  if (Empty(changed)) return;
  std::swap(shown_, next_);  // both buffers stay, for the next tick
  if (argb_) UpdateArgbPixels();
  // Shown at once where it can be, in the one request carrying only the pixels that changed
  // (a second hand's worth); otherwise at FLTK's next drawing.
  const XRectangle box{static_cast<short>(changed.left), static_cast<short>(changed.top),
                       static_cast<unsigned short>(changed.right - changed.left),
                       static_cast<unsigned short>(changed.bottom - changed.top)};
  if (!shown() || !direct_.Put(fl_xid(this), Shown(), shown_.width, shown_.height, box)) {
    redraw();
  }
}

void ClockWindow::UseArgbVisual(const ArgbVisual& visual) {
  argb_ = visual;
  direct_.UseVisual(argb_->info);
}

void ClockWindow::SetOutline(const std::vector<PixelRect>& rects) {
  outline_ = rects;
  if (!argb_ || shown_.pixels.empty()) return;
  UpdateArgbPixels();
  if (shown()) PutPicture();
}

void ClockWindow::SetOpacity(int percent) {
  if (!argb_ || percent == opacity_) return;
  opacity_ = percent;
  if (shown_.pixels.empty()) return;
  UpdateArgbPixels();
  if (shown()) PutPicture();
}

void ClockWindow::UpdateArgbPixels() {
  MaskToOutline(argb_pixels_, shown_, outline_.empty() ? nullptr : &outline_);
  Fade(argb_pixels_, opacity_);
}

void ClockWindow::show() {
  if (shown() || !argb_) {
    Fl_Window::show();
    return;
  }
  // FLTK makes its one GC for the first window it draws in; made for this 32-bit window, it
  // could not draw in the menus' and tips' windows of the screen's own depth.
  if (fl_gc == nullptr)
    fl_gc = XCreateGC(fl_display, RootWindow(fl_display, fl_screen), 0, nullptr);
  Fl_X::make_xid(this, &argb_->info, argb_->colormap);
}

void ClockWindow::resize(int x, int y, int w, int h) {
  const bool moved = x != this->x() || y != this->y();
  Fl_Window::resize(x, y, w, h);
  if (moved && moved_) moved_();
}

bool ClockWindow::PutPicture() {
  if (shown_.pixels.empty()) return false;
  const XRectangle whole{0, 0, static_cast<unsigned short>(shown_.width),
                         static_cast<unsigned short>(shown_.height)};
  if (direct_.Put(fl_xid(this), Shown(), shown_.width, shown_.height, whole)) return true;
  if (argb_) return false;  // FLTK's drawing knows only the screen's own visual
  rgb_.resize(shown_.pixels.size() * 3);
  auto out = rgb_.begin();
  for (std::uint32_t p : shown_.pixels) {
    *out++ = static_cast<unsigned char>(p >> 16);
    *out++ = static_cast<unsigned char>(p >> 8);
    *out++ = static_cast<unsigned char>(p);
  }
  fl_draw_image(rgb_.data(), 0, 0, shown_.width, shown_.height, 3);
  return true;
}

void ClockWindow::draw() {
  // Black only where the picture does not reach, so a repaint is the one PutImage; with an
  // alpha visual nothing is drawn there, which stays clear.
  if (!argb_ && (shown_.pixels.empty() || w() > shown_.width || h() > shown_.height)) {
    fl_rectf(0, 0, w(), h(), FL_BLACK);
  }
  PutPicture();
}

int ClockWindow::handle(int event) {
  switch (event) {
    case FL_PUSH:
      tip_.Hide();
      if (const int button = CoreButton(static_cast<unsigned>(Fl::event_button()))) events_.OnMouseDown(button);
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
