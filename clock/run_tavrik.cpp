#include "clock/run_tavrik.h"

#include "assets/program_icon.h"
#include "clock/form1.h"
#include "clock/tick_schedule.h"
#include "menu/frm_menu.h"
#include "settings/settings_file.h"

namespace tavrik {

int RunTavrik(Platform& platform) {
  frmMenu menu;  // its items exist before the startup sequence touches them
  Form1 form(platform, menu);
  platform.CreateClockWindow(form);
  platform.StartTimer(kFirstTickDelay);  // Timer1 runs from the window's creation
  platform.SetWindowIcon(ProgramIcon());
  {
    const OneSettingsReading one_reading(platform);
    form.Load();
  }
  return platform.Run();
}

}  // namespace tavrik
