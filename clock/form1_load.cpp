// The startup sequence: dress, restore and place the watch before it is first shown.
#include "clock/form1.h"
#include "clock/number_text.h"
#include "clock/rounding.h"
#include "settings/settings_file.h"
#include "skin/themes.h"
#include "skin/zoom.h"

namespace tavrik {

void Form1::Load() {
  SecondPhase = 0;
  zoom_setting_ = ZoomSetting(ReadIni(platform_, "WATCH", "ZOOM"));
  zoom_ = WatchZoom(zoom_setting_, platform_.ClockWindowDpi());
  InitRgnTable(rgn_table_);
  SetRgnSize(0, *this);

  const double theme = NumericValue(ReadIni(platform_, "WATCH", "COLOR"));
  for (std::size_t i = 0; i < menu_.mColor.size(); ++i) {
    menu_.mColor[i].Checked = false;
    if (theme == static_cast<double>(i)) menu_.mColor[i].Checked = true;
  }
  ApplyTheme(*this, theme);
  ApplyRgn(rgn_table_, 0, *this);
  menu_.mAct.Checked = ReadIni(platform_, "WATCH", "FIX") == "TRUE";

  double x = 0;
  double y = 0;
  CentreOrRestorePosition(x, y);
  ClampToScreen(x, y);
  Move(static_cast<float>(x), static_cast<float>(y));
  Rezoom();  // placed on a monitor of another density than the one it was made on
  platform_.ShowClockWindowTopMost();
}

void Form1::CentreOrRestorePosition(double& x, double& y) {
  if (ReadIni(platform_, "LOCATION", "X").empty()) {
    const PixelSize screen = platform_.ScreenSizePixels();
    x = static_cast<double>(RoundThenHalve(screen.width * platform_.TwipsPerPixelX() - Width()));
    y = static_cast<double>(RoundThenHalve(screen.height * platform_.TwipsPerPixelY() - Height()));
    return;
  }
  x = NumericValue(ReadIni(platform_, "LOCATION", "X"));
  y = NumericValue(ReadIni(platform_, "LOCATION", "Y"));
}

// Strict tests, in this order: a window flush with the right or bottom edge stays. Values
// beyond the double range arrive as infinities and land on an edge like any other.
void Form1::ClampToScreen(double& x, double& y) {
  const PixelSize screen = platform_.ScreenSizePixels();
  const double screen_width = screen.width * platform_.TwipsPerPixelX();
  const double screen_height = screen.height * platform_.TwipsPerPixelY();
  const double width = Width();
  const double height = Height();
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (screen_width < x + width) x = screen_width - width;
  if (screen_height < y + height) y = screen_height - height;
}

}  // namespace tavrik
