// The base of the end-to-end cases that both builds pass: each case runs once per build, on a
// desktop of its own, and its name ends in the build's name.
#pragma once

#include <gtest/gtest.h>

#include "tavrik_desktop.h"
#include "watch_expectations.h"

namespace e2e {

class TavrikTest : public ::testing::TestWithParam<Build> {
 protected:
  // Where the watch is, as the screen shows it.
  Rect WatchAt(Window watch) { return x_.Geometry(watch).value_or(Rect{}); }
  std::vector<std::uint32_t> WatchPixels(Window watch) { return x_.ScreenPixels(WatchAt(watch)); }
  // Waits for the watch's picture to change twice: at least one whole second of ticks has
  // run since the call.
  bool TwoSecondsTicked(Window watch) {
    for (int change = 0; change < 2; ++change) {
      const auto before = WatchPixels(watch);
      if (!WaitUntil([&] { return WatchPixels(watch) != before; })) return false;
    }
    return true;
  }
  // Keeps the pointer, and so the tip and the hover activation, away from the watch.
  void PointerAway() { x_.MovePointer(2, kScreenHeight - 4); }

  TavrikDesktop desktop_{GetParam()};
  XSession& x_ = desktop_.session();
};

inline std::string BuildSuffix(const ::testing::TestParamInfo<Build>& info) {
  return BuildName(info.param);
}

}  // namespace e2e

#define TAVRIK_TEST_BOTH_BUILDS(suite)                                                      \
  INSTANTIATE_TEST_SUITE_P(, suite,                                                         \
                           ::testing::Values(::e2e::Build::kLinux, ::e2e::Build::kWindows), \
                           ::e2e::BuildSuffix)
