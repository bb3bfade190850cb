// One compositor for all the cases of a test program: the first case to ask starts it, and
// it stops when the suite ends. A case on a compositor that cannot start here skips, saying
// why.
#pragma once

#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include <map>
#include <memory>
#include <string>

#include "driver/compositor.h"

namespace e2e {

class SharedCompositorTest : public ::testing::TestWithParam<CompositorKind> {
 public:
  static void TearDownTestSuite() { Started().clear(); }

 protected:
  void SetUp() override {
    auto& started = Started();
    if (!started.contains(GetParam())) {
      Slot slot;
      try {
        slot.compositor = StartCompositor();
      } catch (const CompositorUnavailable& e) {
        slot.why_not = e.what();
      }
      started[GetParam()] = std::move(slot);
    }
    Slot& slot = started[GetParam()];
    if (!slot.compositor) {
      GTEST_SKIP() << CompositorName(GetParam()) << " cannot start here: " << slot.why_not;
    }
    compositor_ = slot.compositor.get();
  }

  Compositor& compositor() { return *compositor_; }
  // Stops this suite's compositor under its clients, as a crash or a dropped session does;
  // a later case of the suite starts another.
  void LoseCompositor() {
    compositor_ = nullptr;
    Started().erase(GetParam());
  }
  // How this suite's compositor starts; each suite starts its own.
  virtual std::unique_ptr<Compositor> StartCompositor() { return Compositor::Start(GetParam()); }

 private:
  struct Slot {
    std::unique_ptr<Compositor> compositor;
    std::string why_not;
  };
  static std::map<CompositorKind, Slot>& Started() {
    static std::map<CompositorKind, Slot> started;
    return started;
  }
  Compositor* compositor_ = nullptr;
};

inline std::string CompositorSuffix(const ::testing::TestParamInfo<CompositorKind>& info) {
  return CompositorName(info.param);
}

}  // namespace e2e

#define TAVRIK_TEST_ON_COMPOSITORS(suite)                                           \
  INSTANTIATE_TEST_SUITE_P(                                                         \
      , suite,                                                                      \
      ::testing::Values(::e2e::CompositorKind::kSway, ::e2e::CompositorKind::kKWin, \
                        ::e2e::CompositorKind::kMutter),                            \
      ::e2e::CompositorSuffix)
