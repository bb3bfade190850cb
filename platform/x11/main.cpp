#include "clock/run_tavrik.h"
#include "platform/wayland/back_end_choice.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_session_end.h"

int main(int argc, char** argv) {
  tavrik::BecomeChosenBackEnd(argc, argv);
  tavrik::x11::EndOnSessionSignals();
  tavrik::X11Platform platform;
  return tavrik::RunTavrik(platform);
}
