// The startup sequence on the test platform with any Tavrik.ini: it always ends with one shown
// watch, wholly on the screen, with at most one theme checked; the first ticks run after it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clock/form1.h"
#include "menu/frm_menu.h"
#include "settings/settings_file.h"
#include "unit/fake_platform.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrik::testing::FakePlatform platform;
  platform.ini_text.assign(reinterpret_cast<const char*>(data), size);
  platform.ini_exists = true;
  tavrik::frmMenu menu;
  tavrik::Form1 form(platform, menu);
  {
    const tavrik::OneSettingsReading reading(platform);
    form.Load();
  }
  Check(platform.shown_topmost);
  Check(!platform.moves.empty());
  const tavrik::PixelRect at = platform.window;
  Check(at.left >= 0 && at.top >= 0);
  Check(at.right <= platform.screen.width && at.bottom <= platform.screen.height);
  int checked = 0;
  for (const auto& item : menu.mColor) checked += item.Checked;
  Check(checked <= 1);
  form.OnTimer();
  form.OnTimer();
  return 0;
}
