// option_timers_probe.exe [--covered]: tavrik.exe's own platform and core, with the options of
// its Tavrik.ini and the real clock, counting the timer messages other than the watch's tick
// that reach its thread: the looks a timer takes where no window event tells what it needs.
// The tick's timer has no timer procedure of its own; every other timer of the back-end has.
//
// With --covered it first waits until another window is in the foreground and the watch has
// left the topmost band for it. Then it lets two ticks pass, counts over the next five, prints
//   ticks N looks N
// and ends.
#include <cstdio>
#include <cstring>

#include "clock/run_tavrik.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr int kSettleTicks = 2;
constexpr int kCountedTicks = 5;
constexpr ULONGLONG kWaitLimitMs = 60000;  // for the window that covers the watch

long g_looks = 0;

LRESULT CALLBACK CountLooks(int code, WPARAM removed, LPARAM data) {
  const auto& message = *reinterpret_cast<const MSG*>(data);
  if (code == HC_ACTION && removed == PM_REMOVE && message.message == WM_TIMER &&
      message.lParam != 0) {
    ++g_looks;
  }
  return CallNextHookEx(nullptr, code, removed, data);
}

class ProbePlatform final : public tavrik::Win32Platform, private tavrik::ClockEvents {
 public:
  ProbePlatform(HINSTANCE instance, bool covered) : Win32Platform(instance), covered_(covered) {}

  void CreateClockWindow(tavrik::ClockEvents& core) override {
    core_ = &core;
    Win32Platform::CreateClockWindow(*this);
  }

 private:
  void OnTimer() override {
    Observe();
    core_->OnTimer();
  }
  void OnMouseDown(int button) override { core_->OnMouseDown(button); }
  void OnMouseMove() override { core_->OnMouseMove(); }
  void OnDisplayChange() override { core_->OnDisplayChange(); }
  void OnCloseRequest() override { core_->OnCloseRequest(); }

  bool Ready() {
    if (!covered_) return true;
    const HWND watch = FindWindowW(L"TavrikClock", L"Tavrik");
    const HWND foreground = GetForegroundWindow();
    return foreground != nullptr && foreground != watch &&
           (GetWindowLongPtrW(watch, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
  }

  void Observe() {
    if (ticks_ == 0 && !Ready()) {
      if (GetTickCount64() - started_ > kWaitLimitMs) Finish("never covered", 3);
      return;
    }
    ++ticks_;
    if (ticks_ == kSettleTicks) g_looks = 0;
    if (ticks_ == kSettleTicks + kCountedTicks) {
      char line[64];
      std::snprintf(line, sizeof line, "ticks %d looks %ld", kCountedTicks, g_looks);
      Finish(line, 0);
    }
  }

  [[noreturn]] void Finish(const char* line, int status) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    ExitProcess(status);
  }

  bool covered_;
  tavrik::ClockEvents* core_ = nullptr;
  ULONGLONG started_ = GetTickCount64();
  int ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool covered = argc > 1 && std::strcmp(argv[1], "--covered") == 0;
  SetWindowsHookExW(WH_GETMESSAGE, CountLooks, nullptr, GetCurrentThreadId());
  ProbePlatform platform(GetModuleHandleW(nullptr), covered);
  return tavrik::RunTavrik(platform);
}
