// tick_allocation_probe.exe [--tip] [--follow] [--ticks N]: tavrik.exe's own platform and core, run
// through the real message loop and timer, with every heap block this program takes counted.
// Only the clock is its own: each tick's time is the last tick's plus the wait the core asked
// for, and the real timer fires after the shortest wait it allows, so minutes pass in seconds.
//
// It warms up, counts the heap blocks and the window-manager and GDI objects over a run of
// ticks, prints one line and ends:
//   ticks N new N crt N follow N tip N user B A gdi B A
// new: calls of operator new; crt: blocks from malloc, calloc and realloc (operator new's
// included); follow: ticks that read the foreground window's place; tip: ticks that found the
// tip shown; user, gdi: the window-manager and GDI objects before and after.
//
// --tip waits for the tip to show (the pointer put on the watch from outside) and --follow
// for another window in the foreground (follow mode from Tavrik.ini) before warming up.
// --ticks counts that many ticks instead of 200: 86400 are a simulated day.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "clock/run_tavrik.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"

namespace {

long g_news = 0;
long g_crt_blocks = 0;

}  // namespace

// The linker sends the program's own calls (the C++ runtime's included) here (--wrap).
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void* __wrap_malloc(std::size_t size) {
  ++g_crt_blocks;
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  ++g_crt_blocks;
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, std::size_t size) {
  ++g_crt_blocks;
  return __real_realloc(block, size);
}
}

namespace {

void* CountedNew(std::size_t size) {
  ++g_news;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  std::abort();  // built without exceptions, as tavrik.exe is
}

}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using std::chrono::milliseconds;

constexpr int kWarmUpTicks = 130;          // more than a minute at two ticks a second
constexpr int kCountedTicks = 200;         // by default; across midnight: a new hour, day and date
constexpr ULONGLONG kWaitLimitMs = 60000;  // for the tip or the window to follow
constexpr long long kMsPerDay = 24LL * 3600 * 1000;
constexpr long long kStartMsOfDay = (23LL * 3600 + 58 * 60) * 1000;  // 23:58:00.000

struct ObjectCounts {
  DWORD user = 0;
  DWORD gdi = 0;
};

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<DWORD*>(count);
  return TRUE;
}

// Wine keeps no count of GDI objects, but like Windows it maps the process's GDI handle
// table into the process (the x64 PEB's GdiSharedHandleTable): 65,536 entries of 24 bytes,
// whose type byte is 0 while the entry is free.
DWORD CountGdiHandleEntries() {
  constexpr std::size_t kTableInPeb = 0xF8, kEntries = 0x10000, kEntrySize = 24, kTypeAt = 14;
  using GetPeb = const unsigned char*(WINAPI*)();
  const auto get_peb = reinterpret_cast<GetPeb>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetCurrentPeb")));
  if (get_peb == nullptr) return 0;
  const unsigned char* peb = get_peb();
  const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + kTableInPeb);
  if (table == nullptr) return 0;
  DWORD used = 0;
  for (std::size_t i = 0; i < kEntries; ++i) used += table[i * kEntrySize + kTypeAt] != 0;
  return used;
}

// Where the system keeps no count (GetGuiResources answers 0 under Wine), the windows of this
// thread and the GDI handle table's entries in use.
ObjectCounts CountObjects() {
  ObjectCounts counts{GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
                      GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)};
  if (counts.user == 0) {
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&counts.user));
  }
  if (counts.gdi == 0) counts.gdi = CountGdiHandleEntries();
  return counts;
}

BOOL CALLBACK KeepToolTip(HWND window, LPARAM found) {
  wchar_t name[64];
  if (GetClassNameW(window, name, 64) && std::wcscmp(name, TOOLTIPS_CLASSW) == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// What the probe waits for before it warms up.
struct Wanted {
  bool tip = false;
  bool follow = false;
  int counted_ticks = kCountedTicks;
};

class ProbePlatform final : public tavrik::Win32Platform, private tavrik::ClockEvents {
 public:
  ProbePlatform(HINSTANCE instance, Wanted wanted) : Win32Platform(instance), wanted_(wanted) {}

  void CreateClockWindow(tavrik::ClockEvents& core) override {
    core_ = &core;
    Win32Platform::CreateClockWindow(*this);
    EnumThreadWindows(GetCurrentThreadId(), KeepToolTip, reinterpret_cast<LPARAM>(&tip_));
  }
  tavrik::LocalTime Now() override {
    const long long ms = ms_of_day_ % kMsPerDay;
    const int second = static_cast<int>(ms / 1000);
    return {2004,
            5,
            6 + static_cast<int>(ms_of_day_ / kMsPerDay),
            second / 3600,
            second / 60 % 60,
            second % 60,
            static_cast<int>(ms % 1000)};
  }
  void StartTimer(milliseconds delay) override {
    asked_wait_ = delay;
    Win32Platform::StartTimer(milliseconds{1});
  }
  std::optional<tavrik::PixelRect> WindowOuterRect(tavrik::WindowRef window) override {
    ++follow_steps_;
    return Win32Platform::WindowOuterRect(window);
  }

 private:
  void OnTimer() override {
    ms_of_day_ += asked_wait_.count();
    Observe();
    core_->OnTimer();
  }
  void OnMouseDown(int button) override { core_->OnMouseDown(button); }
  void OnMouseMove() override { core_->OnMouseMove(); }
  void OnDisplayChange() override { core_->OnDisplayChange(); }
  void OnCloseRequest() override { core_->OnCloseRequest(); }

  bool Ready() {
    const HWND foreground = GetForegroundWindow();
    const bool followable = foreground != nullptr && foreground != ClockHwndForProbe();
    return (!wanted_.tip || IsWindowVisible(tip_)) && (!wanted_.follow || followable);
  }
  HWND ClockHwndForProbe() { return FindWindowW(L"TavrikClock", L"Tavrik"); }

  // Runs at the start of each tick, so the count covers whole ticks and the messages between.
  void Observe() {
    if (ticks_ == 0 && !Ready()) {
      if (GetTickCount64() - started_ > kWaitLimitMs) Finish("never ready", 3);
      return;
    }
    ++ticks_;
    if (ticks_ == kWarmUpTicks) {
      news_ = g_news;
      crt_blocks_ = g_crt_blocks;
      follow_steps_ = 0;
      before_ = CountObjects();
    } else if (ticks_ > kWarmUpTicks) {
      if (IsWindowVisible(tip_)) ++tip_ticks_;
      if (ticks_ == kWarmUpTicks + wanted_.counted_ticks) Report();
    }
  }

  void Report() {
    const long news = g_news - news_, crt_blocks = g_crt_blocks - crt_blocks_;
    const ObjectCounts after = CountObjects();
    char line[200];
    std::snprintf(line, sizeof line,
                  "ticks %d new %ld crt %ld follow %ld tip %ld user %lu %lu gdi %lu %lu",
                  wanted_.counted_ticks, news, crt_blocks, follow_steps_, tip_ticks_,
                  static_cast<unsigned long>(before_.user), static_cast<unsigned long>(after.user),
                  static_cast<unsigned long>(before_.gdi), static_cast<unsigned long>(after.gdi));
    Finish(line, 0);
  }

  [[noreturn]] void Finish(const char* line, int status) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    ExitProcess(status);
  }

  Wanted wanted_;
  tavrik::ClockEvents* core_ = nullptr;
  HWND tip_ = nullptr;
  long long ms_of_day_ = kStartMsOfDay;
  milliseconds asked_wait_{0};
  ULONGLONG started_ = GetTickCount64();
  int ticks_ = 0;
  long news_ = 0, crt_blocks_ = 0, follow_steps_ = 0, tip_ticks_ = 0;
  ObjectCounts before_;
};

// The counts must see a block taken either way, or a zero would mean nothing.
bool CountersWork() {
  static void* volatile block;
  const long news = g_news, crt_blocks = g_crt_blocks;
  block = ::operator new(24);
  ::operator delete(block);
  block = std::malloc(24);
  std::free(block);
  return g_news == news + 1 && g_crt_blocks == crt_blocks + 2;
}

// Nor would flat object counts, unless they see a window and a brush come and go.
bool ObjectCountsWork() {
  const ObjectCounts before = CountObjects();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  const ObjectCounts during = CountObjects();
  DestroyWindow(window);
  DeleteObject(brush);
  const ObjectCounts after = CountObjects();
  return during.user > before.user && during.gdi == before.gdi + 1 && after.user == before.user &&
         after.gdi == before.gdi;
}

}  // namespace

int main(int argc, char** argv) {
  if (!CountersWork() || !ObjectCountsWork()) {
    std::printf("the counters missed an allocation\n");
    return 2;
  }
  Wanted wanted;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tip") == 0) wanted.tip = true;
    if (std::strcmp(argv[i], "--follow") == 0) wanted.follow = true;
    if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
      wanted.counted_ticks = std::max(1, std::atoi(argv[++i]));
    }
  }
  ProbePlatform platform(GetModuleHandleW(nullptr), wanted);
  return tavrik::RunTavrik(platform);
}
