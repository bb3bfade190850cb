// The watch's zoom: worked out at startup and again whenever the displays change.
#include "clock/form1.h"
#include "skin/zoom.h"

namespace tavrik {

void Form1::OnDisplayChange() { Rezoom(); }

void Form1::Rezoom() {
  const int zoom = WatchZoom(zoom_setting_, platform_.ClockWindowDpi());
  if (zoom == zoom_) return;
  zoom_ = zoom;
  // The top-left corner stays where it is; the watch grows or shrinks to its right and below.
  SetRgnSize(0, *this);
  ApplyRgn(rgn_table_, 0, *this);
  Refresh();
}

}  // namespace tavrik
