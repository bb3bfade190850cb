// The watch's zoom: worked out at startup and again whenever the displays change.
#include "clock/form1.h"
#include "skin/zoom.h"

namespace tavrik {

// The zoom first: the place is then worked out for the watch's new size.
void Form1::OnDisplayChange() {
  Rezoom();
  PlaceAfterDisplayChange();
}

void Form1::Rezoom() {
  const int zoom = WatchZoom(zoom_setting_, platform_.ClockWindowDpi());
  const bool twips_changed = KeepHandsOnTheirPixels();
  if (zoom == zoom_ && !twips_changed) return;
  zoom_ = zoom;
  // The top-left corner stays where it is; the watch grows or shrinks to its right and below.
  SetRgnSize(0, *this);
  ApplyRgn(rgn_table_, 0, *this);
  Refresh();
}

// A new density can bring new twips per pixel (Linux takes them from the desktop's setting):
// the hands' end points are given again in the new twips, so they keep their pixels until
// the tick next draws them.
bool Form1::KeepHandsOnTheirPixels() {
  const double tpp_x = platform_.TwipsPerPixelX(), tpp_y = platform_.TwipsPerPixelY();
  const bool changed = hands_tpp_x_ != 0 && (tpp_x != hands_tpp_x_ || tpp_y != hands_tpp_y_);
  if (changed) {
    for (LineShape* hand : {&Line1, &Line2, &Line3}) {
      hand->X1 = static_cast<float>(hand->X1 / hands_tpp_x_ * tpp_x);
      hand->X2 = static_cast<float>(hand->X2 / hands_tpp_x_ * tpp_x);
      hand->Y1 = static_cast<float>(hand->Y1 / hands_tpp_y_ * tpp_y);
      hand->Y2 = static_cast<float>(hand->Y2 / hands_tpp_y_ * tpp_y);
    }
  }
  hands_tpp_x_ = tpp_x;
  hands_tpp_y_ = tpp_y;
  return changed;
}

}  // namespace tavrik
