#include "clock/run_tavrik.h"
#include "platform/x11/x11_platform.h"

int main() {
  tavrik::X11Platform platform;
  return tavrik::RunTavrik(platform);
}
