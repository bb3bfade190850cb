// Where the watch stands: its saved or centred place, kept on a monitor at start-up and
// whenever the monitors change.
#include "clock/form1.h"
#include "clock/number_text.h"
#include "settings/settings_file.h"

namespace tavrik {

void Form1::PlaceWatch() {
  const MonitorsInTwips monitors =
      InTwips(platform_.Monitors(), platform_.TwipsPerPixelX(), platform_.TwipsPerPixelY());
  const TwipsPoint place =
      tavrik::PlaceOnMonitors(CentredOrSavedPlace(monitors), Width(), Height(), monitors);
  Move(static_cast<float>(place.x), static_cast<float>(place.y));
}

TwipsPoint Form1::CentredOrSavedPlace(const MonitorsInTwips& monitors) {
  if (ReadIni(platform_, "LOCATION", "X").empty()) {
    return CentredPlace(monitors.primary, Width(), Height());
  }
  return {NumericValue(ReadIni(platform_, "LOCATION", "X")),
          NumericValue(ReadIni(platform_, "LOCATION", "Y"))};
}

// The saved place is worked out again by the start-up rule, so a monitor that comes back
// brings the watch back to it; nothing is written. Follow mode keeps its own place.
void Form1::PlaceAfterDisplayChange() {
  if (menu_.mAct.Checked) return;
  PlaceWatch();
}

}  // namespace tavrik
