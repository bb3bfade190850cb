#include "clock/run_tavrik.h"

#include "assets/program_icon.h"
#include "clock/form1.h"
#include "clock/tick_schedule.h"
#include "menu/frm_menu.h"
#include "menu/option_commands.h"
#include "settings/settings_file.h"
#include "settings/watch_options.h"

namespace tavrik {

int RunTavrik(Platform& platform) {
  frmMenu menu;  // its items exist before the startup sequence touches them
  Form1 form(platform, menu);
  {
    const OneSettingsReading one_reading(platform);
    SetOptionMarks(menu, ReadWatchOptions(platform));
    // A watch that lets every press through can always be given the pointer back by starting
    // Tavrik again: this start then asks the running watch and has nothing more to do.
    if (menu.mThrough.Checked && platform.AskForClicksBack(SettingsPath(platform))) return 0;
    platform.CreateClockWindow(form);
    platform.StartTimer(kFirstTickDelay);  // Timer1 runs from the window's creation
    platform.SetWindowIcon(ProgramIcon());
    ApplyStartOptions(menu, platform);
    form.Load();
  }
  return platform.Run();
}

}  // namespace tavrik
