// client_window.exe TITLE LEFT TOP WIDTH HEIGHT REPORT [popup] [announce]: an ordinary captioned window for the
// Wine tests to put in the foreground. Wine's GetForegroundWindow sees only Wine's own
// windows, so an X client of the test cannot stand in for one. Whenever the window moves or
// is activated it writes its outer rectangle, as GetWindowRect gives it, to REPORT as
// "left top right bottom": the rectangle the watch's follow step reads. With "popup" it is a
// borderless window instead, as a fullscreen game or film makes over its whole monitor. With
// "announce" it raises the window event that Windows raises when a window comes to the
// foreground, which Wine 8 does not: the watch's way of following events where they come.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* g_report_path = nullptr;  // set once in WinMain, before the window exists

void ReportRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const std::string temporary = std::string(g_report_path) + ".tmp";
  if (FILE* out = std::fopen(temporary.c_str(), "w")) {
    std::fprintf(out, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    std::fclose(out);
    // Replaced whole, so a reader never sees half a line.
    MoveFileExA(temporary.c_str(), g_report_path, MOVEFILE_REPLACE_EXISTING);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_WINDOWPOSCHANGED:
    case WM_ACTIVATE:
      ReportRect(window);
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 7 || __argc > 9) return 2;
  bool popup = false, announce = false;
  for (int i = 7; i < __argc; ++i) {
    popup = popup || std::string(__argv[i]) == "popup";
    announce = announce || std::string(__argv[i]) == "announce";
  }
  g_report_path = __argv[6];
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = "TavrikTestClient";
  RegisterClassA(&window_class);
  HWND window = CreateWindowA("TavrikTestClient", __argv[1], popup ? WS_POPUP : WS_OVERLAPPEDWINDOW,
                              std::atoi(__argv[2]), std::atoi(__argv[3]), std::atoi(__argv[4]),
                              std::atoi(__argv[5]), nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  if (announce) NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
  ReportRect(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
