// The startup sequence: dress, restore and place the watch before it is first shown.
#include "clock/form1.h"
#include "clock/number_text.h"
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

  PlaceWatch();
  Rezoom();  // placed on a monitor of another density than the one it was made on
  platform_.ShowClockWindowTopMost();
}

}  // namespace tavrik
