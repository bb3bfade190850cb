// Form1's window properties: geometry in twips over the back-end's pixels, and painting.
#include "clock/form1.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "clock/rounding.h"
#include "skin/watch_picture.h"

namespace tavrik {
namespace {

int WholePixels(double pixels) {
  constexpr double kMax = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(RoundHalfEven(std::clamp(pixels, -kMax, kMax)));
}

}  // namespace

Form1::Form1(Platform& platform, frmMenu& menu) : platform_(platform), menu_(menu) {}

float Form1::Left() {
  // Read back from the window itself: whole twips whenever a pixel is a whole number of them.
  return static_cast<float>(platform_.ClockWindowRect().left * platform_.TwipsPerPixelX());
}

float Form1::Top() {
  return static_cast<float>(platform_.ClockWindowRect().top * platform_.TwipsPerPixelY());
}

float Form1::Width() {
  const PixelRect r = platform_.ClockWindowRect();
  return static_cast<float>((r.right - r.left) * platform_.TwipsPerPixelX());
}

float Form1::Height() {
  const PixelRect r = platform_.ClockWindowRect();
  return static_cast<float>((r.bottom - r.top) * platform_.TwipsPerPixelY());
}

void Form1::SetWidth(float twips) {
  const PixelRect r = platform_.ClockWindowRect();
  platform_.SetClockWindowSize({WholePixels(twips / platform_.TwipsPerPixelX()), r.bottom - r.top});
}

void Form1::SetHeight(float twips) {
  const PixelRect r = platform_.ClockWindowRect();
  platform_.SetClockWindowSize({r.right - r.left, WholePixels(twips / platform_.TwipsPerPixelY())});
}

PixelPoint Form1::ToPixels(float left, float top) {
  return {WholePixels(left / platform_.TwipsPerPixelX()),
          WholePixels(top / platform_.TwipsPerPixelY())};
}

void Form1::Move(float left, float top) { platform_.MoveClockWindow(ToPixels(left, top)); }

void Form1::SetPicture(const PixelImage* picture) {
  picture_ = picture;
  Refresh();
}

void Form1::Refresh() {
  // Hour at the bottom, then minute, with the second hand on top, as on a real watch.
  const std::array<const LineShape*, 3> hands{&Line2, &Line3, &Line1};
  // Composed at the watch's own 25 x 33 pixels whatever the zoom, so every zoom shows the
  // same pixel art.
  ComposeWatchPicture(composed_, picture_, hands, platform_.TwipsPerPixelX(),
                      platform_.TwipsPerPixelY());
  // A hand can move by less than a pixel (the hour hand does every minute): then the
  // window already shows this picture and the display is not troubled at all.
  if (composed_ == shown_ && zoom_ == shown_zoom_) return;
  std::swap(composed_, shown_);
  shown_zoom_ = zoom_;
  platform_.ShowPicture(shown_, zoom_);
}

}  // namespace tavrik
