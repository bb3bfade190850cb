// The Windows entry point: the whole program is RunTavrik on the Win32 platform.
#include "clock/run_tavrik.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tavrik::Win32Platform platform(instance);
  return tavrik::RunTavrik(platform);
}
