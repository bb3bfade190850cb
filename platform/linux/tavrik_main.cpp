// tavrik: answers its options, becomes the Wayland program where that is chosen, and else
// shows the watch through X11.
#include "clock/run_tavrik.h"
#include "platform/linux/back_end_choice.h"
#include "platform/linux/launch_options.h"
#include "platform/posix/settings_folder.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_session_end.h"

int main(int argc, char** argv) {
  const std::string wayland_program = tavrik::WaylandProgramBeside(tavrik::ExecutableFolder());
  const tavrik::LaunchOptions options = tavrik::AnswerOrRun(argc, argv, !wayland_program.empty());
  tavrik::BecomeChosenBackEnd(tavrik::ForcedBackEnd(options.backend), wayland_program, argv);
  tavrik::x11::EndOnSessionSignals();
  tavrik::X11Platform platform;
  return tavrik::RunTavrik(platform);
}
