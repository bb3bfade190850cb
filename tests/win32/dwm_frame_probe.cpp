// dwm_frame_probe.exe REPORT: what DWM says of a captioned window's visible frame, beside its
// window rectangle, shown normally and then maximized. Writes one line per state to REPORT:
//   STATE composition C hr 0xHHHHHHHH bounds L T R B rect L T R B
// C is DwmIsCompositionEnabled's answer (1, 0, or -1 when the call fails); hr is
// DwmGetWindowAttribute's for DWMWA_EXTENDED_FRAME_BOUNDS, and the bounds are all 0 unless it
// succeeded.
#include <windows.h>

#include <dwmapi.h>

#include <cstdio>

namespace {

void Settle() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Report(FILE* out, const char* state, HWND window) {
  BOOL enabled = FALSE;
  const int composition = SUCCEEDED(DwmIsCompositionEnabled(&enabled)) ? (enabled ? 1 : 0) : -1;
  RECT bounds{}, rect{};
  const HRESULT hr =
      DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds);
  if (FAILED(hr)) bounds = RECT{};
  GetWindowRect(window, &rect);
  std::fprintf(out, "%s composition %d hr 0x%08lx bounds %ld %ld %ld %ld rect %ld %ld %ld %ld\n",
               state, composition, static_cast<unsigned long>(hr), bounds.left, bounds.top,
               bounds.right, bounds.bottom, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 2) return 2;
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = "TavrikDwmFrameProbe";
  RegisterClassA(&window_class);
  HWND window = CreateWindowA("TavrikDwmFrameProbe", "DWM frame probe", WS_OVERLAPPEDWINDOW, 200,
                              150, 400, 300, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  FILE* out = std::fopen(__argv[1], "w");
  if (out == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  Settle();
  Report(out, "normal", window);
  ShowWindow(window, SW_MAXIMIZE);
  Settle();
  Report(out, "maximized", window);
  std::fclose(out);
  DestroyWindow(window);
  return 0;
}
