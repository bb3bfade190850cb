// What a tick of the native watch allocates on the heap.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <array>
#include <cstdint>
#include <fstream>
#include <ios>
#include <optional>
#include <string_view>

#ifndef TAVRIK_MALLOC_COUNTER  // bench/ names it when it builds the counter
#define TAVRIK_MALLOC_COUNTER ""
#endif

namespace e2e {
namespace {

// The watch left alone, its heap allocations counted by the preload library that
// scripts/compare-clocks measures with. Each tick draws a new second into a buffer of the
// watch's own and allocates only what libwayland does for sending and receiving its messages
// (libwayland 1.21 on sway 1.7). GTK's drawing of a frame, as the watch once did each second,
// came to 52 or 53 with GTK 3.24.38 and cairo 1.16: queueing it on the frame clock, GDK's new
// shared-memory buffer, the read-back of the unchanged part and libwayland's blocks.
class SwayTickAllocationsTest : public WaylandWatchTest {
 protected:
  // The 7 of a tick, all libwayland's (two blocks for each of attach, damage and commit, one
  // for reading the buffer's release), and room for five ticks missed between looks at the
  // screen of a loaded machine; GTK drawing each frame, about 52, does not fit.
  static constexpr int kTickAllocations = 9;

  std::optional<std::uint64_t> Allocations() {
    std::array<std::uint64_t, 3> counts{};  // malloc, calloc, realloc
    std::ifstream in(folder_.path() / "heap-allocations", std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(counts.data()), sizeof counts)) return std::nullopt;
    return counts[0] + counts[1] + counts[2];
  }
  bool NextSecondShown() {
    const auto before = WatchPixels();
    return WaitUntil([&] { return WatchPixels() != before; });
  }
};

TEST_P(SwayTickAllocationsTest, ATickAllocatesNoMoreThanItsOwnBufferNeeds) {
  if (std::string_view(TAVRIK_MALLOC_COUNTER).empty()) {
    GTEST_SKIP() << "the allocation counter is built with the benchmarks, which are off";
  }
  more_environment_ = {
      {"LD_PRELOAD", TAVRIK_MALLOC_COUNTER},
      {"TAVRIK_MALLOC_COUNT_FILE", (folder_.path() / "heap-allocations").string()}};
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  // Warm: the first ticks have drawn every hand and whatever is set up on first use.
  for (int second = 0; second < 3; ++second) ASSERT_TRUE(NextSecondShown());
  const auto warm = Allocations();
  ASSERT_TRUE(warm.has_value());
  ASSERT_GT(*warm, 0u) << "the counter saw no start-up: it is not loaded";

  constexpr int kTicks = 20;
  for (int tick = 0; tick < kTicks; ++tick) ASSERT_TRUE(NextSecondShown()) << tick;
  const auto ticked = Allocations();
  ASSERT_TRUE(ticked.has_value());
  EXPECT_LE(*ticked - *warm, std::uint64_t{kTicks} * kTickAllocations)
      << "over " << kTicks << " ticks";
}

TAVRIK_TEST_ON_SWAY(SwayTickAllocationsTest);

}  // namespace
}  // namespace e2e
