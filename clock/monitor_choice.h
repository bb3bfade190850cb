// Which monitor the watch and its windows belong on: the rules behind the start-up place,
// the clamps, and where dialogs, tips and menus open, over the monitors the system lists.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tavrik {

// For a system that tells of its monitors three ways (X11: RandR 1.5 monitors, Xinerama heads,
// the screen): the monitors when it lists more than one, with one primary (the first when it
// marks none); else the heads, the first being the primary; else the whole screen.
std::vector<Monitor> ChooseMonitors(std::vector<Monitor> monitors,
                                    const std::vector<PixelRect>& heads, const PixelRect& screen);

// The monitor marked primary, else the first; an empty rectangle when there are none.
PixelRect PrimaryMonitor(const std::vector<Monitor>& monitors);
// The monitor sharing the most area with the window; when it overlaps none, the nearest one.
PixelRect MonitorHolding(const PixelRect& window, const std::vector<Monitor>& monitors);
// The monitor under the point; when it is on none, the nearest one.
PixelRect MonitorAt(PixelPoint point, const std::vector<Monitor>& monitors);

// The top-left corner that centres a box of that size on the area.
PixelPoint CentredOn(const PixelRect& area, PixelSize box);
// The wanted top-left corner, moved as little as needed to keep the box inside the area;
// a box larger than the area keeps to its left or top edge.
PixelPoint KeptWithin(const PixelRect& area, PixelSize box, PixelPoint wanted);

// The watch's place is worked out in twips, as single-screen clamps always were.
struct TwipsPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

struct TwipsRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct MonitorsInTwips {
  std::vector<TwipsRect> all;
  TwipsRect primary;
};

MonitorsInTwips InTwips(const std::vector<Monitor>& monitors, double twips_per_pixel_x,
                        double twips_per_pixel_y);

// A new watch: centred on the primary monitor, each difference rounded half to even and then
// halved toward zero.
TwipsPoint CentredPlace(const TwipsRect& primary, double width, double height);
// A place is kept when the whole watch lies on one monitor; otherwise four strict clamps in
// turn pull it onto the primary, a window flush with an edge staying where it is.
TwipsPoint PlaceOnMonitors(TwipsPoint place, double width, double height,
                           const MonitorsInTwips& monitors);

}  // namespace tavrik
