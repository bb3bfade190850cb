// The Linux build left alone on a real desktop, its heap allocations counted by the preload
// library that scripts/compare-clocks measures with: once warm, a tick allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

#include "tavrik_test.h"

#ifndef TAVRIK_MALLOC_COUNTER  // bench/ names it when it builds the counter
#define TAVRIK_MALLOC_COUNTER ""
#endif

namespace e2e {
namespace {

// The counter file's three counts (malloc, calloc, realloc) added up.
std::optional<std::uint64_t> HeapAllocations(const std::filesystem::path& counter_file) {
  std::array<std::uint64_t, 3> counts{};
  std::ifstream in(counter_file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(counts.data()), sizeof counts)) return std::nullopt;
  return counts[0] + counts[1] + counts[2];
}

class TickAllocationsTest : public TavrikTest {
 protected:
  // Waits for the watch's picture to change: one tick has shown a new second.
  bool NextSecondShown(Window watch) {
    const auto before = WatchPixels(watch);
    return WaitUntil([&] { return WatchPixels(watch) != before; });
  }
};

TEST_P(TickAllocationsTest, IdleTicksAllocateNothingOnceWarm) {
  if (std::getenv("TAVRIK_E2E_REAL_CLOCK") != nullptr) {
    GTEST_SKIP() << "the sanitizer build brings an allocator of its own";
  }
  if (std::string_view(TAVRIK_MALLOC_COUNTER).empty()) {
    GTEST_SKIP() << "the allocation counter is built with the benchmarks, which are off";
  }
  const std::filesystem::path counter_file = desktop_.ProgramFolder() / "heap-allocations";
  desktop_.AddPreload(TAVRIK_MALLOC_COUNTER, {{"TAVRIK_MALLOC_COUNT_FILE", counter_file}});
  PointerAway();  // no tip: the watch is idle
  const Window watch = desktop_.StartTavrik();
  // Warm: the first ticks have drawn every hand and whatever is set up on first use.
  for (int second = 0; second < 3; ++second) ASSERT_TRUE(NextSecondShown(watch));
  const auto warm = HeapAllocations(counter_file);
  ASSERT_TRUE(warm.has_value());
  ASSERT_GT(*warm, 0u) << "the counter saw no start-up: it is not loaded";

  constexpr int kTicks = 12;
  for (int tick = 0; tick < kTicks; ++tick) ASSERT_TRUE(NextSecondShown(watch)) << tick;
  EXPECT_EQ(HeapAllocations(counter_file), warm) << "over " << kTicks << " ticks";
}

INSTANTIATE_TEST_SUITE_P(, TickAllocationsTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
