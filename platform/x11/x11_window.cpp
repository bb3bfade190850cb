// Fl_X, through which FLTK makes a window of a chosen visual, is one of its internals.
#define FL_INTERNALS

#include "platform/x11/x11_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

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
  const int width = picture.width * factor, height = picture.height * factor;
  XRectangle changed{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  if (width == picture_width_ && height == picture_height_ && factor == factor_) {
    // Found against the pixels on show, so a tick reads one picture besides the new one.
    changed = ChangedArea(picture, factor);
    if (changed.width == 0) return;
  }
  picture_width_ = width;
  picture_height_ = height;
  factor_ = factor;
  if (factor == 1) {
    pixels_.assign(picture.pixels.begin(), picture.pixels.end());
  } else {
    pixels_.resize(static_cast<std::size_t>(picture_width_) * picture_height_);
    auto out = pixels_.begin();
    for (int y = 0; y < picture.height; ++y) {
      const auto row_start = out;
      for (int x = 0; x < picture.width; ++x) out = std::fill_n(out, factor, picture.At(x, y));
      for (int copy = 1; copy < factor; ++copy) {
        out = std::copy(row_start, row_start + picture_width_, out);
      }
    }
  }
  if (argb_) UpdateArgbPixels();
  // Shown at once where it can be, in the one request carrying only the pixels that changed
  // (a second hand's worth); otherwise at FLTK's next drawing.
  if (changed.width == 0 || changed.height == 0) return;
  if (!shown() || !direct_.Put(fl_xid(this), Shown(), picture_width_, picture_height_, changed)) {
    redraw();
  }
}

XRectangle ClockWindow::ChangedArea(const PixelImage& picture, int factor) const {
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* now = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    // The shown row's first line of pixels, a picture pixel every `factor` of them.
    const std::uint32_t* shown =
        pixels_.data() + static_cast<std::size_t>(y) * factor * picture_width_;
    if (factor == 1 && std::equal(now, now + picture.width, shown)) continue;
    int first = 0;
    while (first < picture.width && now[first] == shown[first * factor]) ++first;
    if (first == picture.width) continue;
    int last = picture.width - 1;
    while (now[last] == shown[last * factor]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return {0, 0, 0, 0};
  return {static_cast<short>(left * factor), static_cast<short>(top * factor),
          static_cast<unsigned short>((right - left + 1) * factor),
          static_cast<unsigned short>((bottom - top + 1) * factor)};
}

void ClockWindow::UseArgbVisual(const ArgbVisual& visual) {
  argb_ = visual;
  direct_.UseVisual(argb_->info);
}

void ClockWindow::SetOutline(const std::vector<PixelRect>& rects) {
  outline_ = rects;
  if (!argb_ || pixels_.empty()) return;
  UpdateArgbPixels();
  if (shown()) PutPicture();
}

void ClockWindow::UpdateArgbPixels() {
  constexpr std::uint32_t kOpaque = 0xFF000000;
  argb_pixels_.assign(pixels_.size(), outline_.empty() ? kOpaque : 0);
  for (const PixelRect& r : outline_) {
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, picture_height_);
    const int left = std::max(r.left, 0), right = std::min(r.right, picture_width_);
    for (int y = top; y < bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * picture_width_;
      std::fill(argb_pixels_.begin() + row + left, argb_pixels_.begin() + row + right, kOpaque);
    }
  }
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    if (argb_pixels_[i] != 0) argb_pixels_[i] |= pixels_[i];
  }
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

bool ClockWindow::PutPicture() {
  if (pixels_.empty()) return false;
  const XRectangle whole{0, 0, static_cast<unsigned short>(picture_width_),
                         static_cast<unsigned short>(picture_height_)};
  if (direct_.Put(fl_xid(this), Shown(), picture_width_, picture_height_, whole)) return true;
  if (argb_) return false;  // FLTK's drawing knows only the screen's own visual
  rgb_.resize(pixels_.size() * 3);
  auto out = rgb_.begin();
  for (std::uint32_t p : pixels_) {
    *out++ = static_cast<unsigned char>(p >> 16);
    *out++ = static_cast<unsigned char>(p >> 8);
    *out++ = static_cast<unsigned char>(p);
  }
  fl_draw_image(rgb_.data(), 0, 0, picture_width_, picture_height_, 3);
  return true;
}

void ClockWindow::draw() {
  // Black only where the picture does not reach, so a repaint is the one PutImage; with an
  // alpha visual nothing is drawn there, which stays clear.
  if (!argb_ && (pixels_.empty() || w() > picture_width_ || h() > picture_height_)) {
    fl_rectf(0, 0, w(), h(), FL_BLACK);
  }
  PutPicture();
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
