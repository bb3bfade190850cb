// The tick runs all day: after it has warmed up it must not touch the heap. Every operator
// new of this test program is counted while a count is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "clock/form1.h"
#include "fake_platform.h"
#include "simulated_clock.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (counting) ++allocations;
  const auto align = static_cast<std::size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tavrik {
namespace {

using testing::FakePlatform;
using testing::LocalTimeAt;
using testing::MsOfDay;

struct TickRun {
  const char* name;
  bool follow;
  long long start_ms;  // of the day
  int step_ms;         // between ticks
};

class TickAllocations : public ::testing::TestWithParam<TickRun> {};

TEST_P(TickAllocations, NoneAfterTheFirstMinute) {
  const TickRun run = GetParam();
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
  platform.SetClockWindowSize({25, 33});
  platform.foreground = 7;  // a window to follow, with a title short enough to need no heap
  platform.titles[7] = "Editor";
  platform.rects[7] = {100, 50, 740, 530};
  form.Load();
  menu.mAct.Checked = run.follow;

  constexpr int kWarmUpTicks = 120;
  constexpr int kCountedTicks = 5000;
  // The fake's own records of what the core did, not the core's memory.
  platform.timer_changes.reserve(4 * (kWarmUpTicks + kCountedTicks));
  platform.timer_delays.reserve(2 * (kWarmUpTicks + kCountedTicks));
  platform.moves.reserve(2 * (kWarmUpTicks + kCountedTicks));

  long long now = run.start_ms;
  const auto tick = [&] {
    platform.now = LocalTimeAt(now);
    form.OnTimer();
    now += run.step_ms;
  };
  for (int i = 0; i < kWarmUpTicks; ++i) tick();
  const int pictures_before = platform.pictures_shown;
  allocations = 0;
  counting = true;
  for (int i = 0; i < kCountedTicks; ++i) tick();
  counting = false;
  EXPECT_EQ(allocations, 0) << run.name;
  EXPECT_GT(platform.pictures_shown - pictures_before, kCountedTicks / 4)
      << "the counted ticks must repaint";
}

INSTANTIATE_TEST_SUITE_P(Day, TickAllocations,
                         ::testing::Values(
                             // Once a second, across the full hour and midnight.
                             TickRun{"second ticks", false, MsOfDay(23, 0, 0, 2), 1000},
                             // Twice a second, following a window.
                             TickRun{"follow mode", true, MsOfDay(9, 45, 0, 2), 500},
                             // A stopped-and-restarted clock's ticks at irregular moments.
                             TickRun{"irregular", false, MsOfDay(11, 59, 58, 900), 777}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tavrik
