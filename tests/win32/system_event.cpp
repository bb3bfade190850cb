// system_event.exe EVENT TRIGGER: once the file TRIGGER exists, tells every top-level window
// what Windows tells it when the system time was set (EVENT "time") or the machine resumed
// from sleep (EVENT "resume"), for the Wine tests of the watch's answer. Started ahead, it says
// it is waiting by making TRIGGER.ready, so the message goes out moments after the test asks.
// Exits 0 once it was sent.
#include <windows.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string ready = std::string(argv[2]) + ".ready";
  CloseHandle(CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  while (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES) Sleep(2);
  const bool resume = std::strcmp(argv[1], "resume") == 0;
  DWORD_PTR answer = 0;
  const LRESULT sent =
      SendMessageTimeoutW(HWND_BROADCAST, resume ? WM_POWERBROADCAST : WM_TIMECHANGE,
                          resume ? PBT_APMRESUMEAUTOMATIC : 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return sent != 0 ? 0 : 1;
}
