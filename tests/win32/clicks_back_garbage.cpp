// clicks_back_garbage.exe: everything but the one request, sent to a click-through watch's
// way back (its message-only window), then a flood of it: the watch must stay as it is.
// Exits 0 once all is sent, 3 when no watch listens.
#include <windows.h>

namespace {

constexpr UINT kRequestMessage = WM_APP + 1;
constexpr WPARAM kRequestW = 0x54415652;
constexpr LPARAM kRequestL = 0x434C4B42;

void Send(HWND to, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(to, message, wparam, lparam, SMTO_ABORTIFHUNG, 1000, &ignored);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const HWND listener = FindWindowExW(HWND_MESSAGE, nullptr, L"TavrikClicksBack", nullptr);
  if (listener == nullptr) return 3;
  Send(listener, kRequestMessage, 0, 0);
  Send(listener, kRequestMessage, kRequestW, 0);
  Send(listener, kRequestMessage, 0, kRequestL);
  Send(listener, kRequestMessage, kRequestL, kRequestW);
  Send(listener, kRequestMessage + 1, kRequestW, kRequestL);
  Send(listener, WM_USER, kRequestW, kRequestL);
  Send(listener, WM_CLOSE, 0, 0);
  Send(listener, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageW(listener, WM_QUIT, 0, 0);
  for (int i = 0; i < 20000; ++i) PostMessageW(listener, kRequestMessage, i, i);
  for (int i = 0; i < 2000; ++i) Send(listener, kRequestMessage + (i % 7) + 1, kRequestW, kRequestL);
  return 0;
}
