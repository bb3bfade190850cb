// The Windows build's tick runs all day: after warming up it takes nothing from the heap and
// leaves the number of window and GDI objects as it was. tick_allocation_probe.exe runs the
// program's own Win32 platform and core under Wine, through the real timer and message loop,
// with its heap counted, and prints what it counted.
#include <gtest/gtest.h>

#include <sstream>

#include "tavrik_desktop.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

struct Counts {
  long ticks = -1, news = -1, crt_blocks = -1, follow_steps = -1, tip_ticks = -1;
  long user_before = -1, user_after = -1, gdi_before = -1, gdi_after = -1;
};

// The probe's line: "ticks N new N crt N follow N tip N user B A gdi B A".
std::optional<Counts> ReadCounts(const std::string& log) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    Counts c;
    std::string ticks, news, crt, follow, tip, user, gdi;
    if (in >> ticks >> c.ticks >> news >> c.news >> crt >> c.crt_blocks >> follow >>
            c.follow_steps >> tip >> c.tip_ticks >> user >> c.user_before >> c.user_after >> gdi >>
            c.gdi_before >> c.gdi_after &&
        ticks == "ticks") {
      return c;
    }
  }
  return std::nullopt;
}

struct ProbeCase {
  const char* name;
  bool tip;     // the pointer rests on the watch
  bool follow;  // follow mode, riding on another program's window
};
void PrintTo(const ProbeCase& probe, std::ostream* out) { *out << probe.name; }

class WindowsTickAllocations : public ::testing::TestWithParam<ProbeCase> {
 protected:
  TavrikDesktop desktop_{Build::kWindows};
  XSession& x_ = desktop_.session();
};

TEST_P(WindowsTickAllocations, NoneAfterTheFirstMinute) {
  const ProbeCase probe = GetParam();
  x_.MovePointer(2, kScreenHeight - 4);
  std::vector<std::string> arguments;
  if (probe.tip) arguments.push_back("--tip");
  if (probe.follow) arguments.push_back("--follow");
  const Window watch = desktop_.StartWindowsProbe(TAVRIK_WINDOWS_TICK_PROBE, arguments,
                                                  probe.follow ? "[WATCH]\r\nFIX=TRUE\r\n" : "");
  std::unique_ptr<ClientWindow> target;
  if (probe.follow) {
    // Longer than a string holds without the heap.
    target = desktop_.OpenClientWindow("A window for the watch to ride on all day long",
                                       {301, 300, 400, 200});
    x_.Activate(target->id());
    ASSERT_TRUE(WaitUntil([&] { return x_.ActiveWindow() == target->id(); }));
  }
  if (probe.tip) {
    const Rect at = x_.Geometry(watch).value_or(Rect{});
    const int hover_x = at.x + at.width / 2, hover_y = at.y + at.height / 2;
    x_.MovePointer(hover_x, hover_y);
    ASSERT_TRUE(WaitUntil([&] { return desktop_.TipNear(watch, hover_x, hover_y).has_value(); }))
        << "no tip shown";
  }
  // Generous: the ticks come as fast as the timer allows, slower on a loaded machine.
  ASSERT_TRUE(desktop_.WaitForTavrikToEnd(std::chrono::seconds(120))) << desktop_.LogText();
  const auto counts = ReadCounts(desktop_.LogText());
  ASSERT_TRUE(counts) << desktop_.LogText();
  RecordProperty("heap_blocks_per_tick", std::to_string(counts->crt_blocks / counts->ticks));
  EXPECT_EQ(counts->news, 0) << "operator new over " << counts->ticks << " ticks";
  EXPECT_EQ(counts->crt_blocks, 0)
      << "malloc, calloc and realloc over " << counts->ticks << " ticks";
  EXPECT_GT(counts->user_before, 0);
  EXPECT_EQ(counts->user_after, counts->user_before) << "window-manager objects";
  EXPECT_EQ(counts->gdi_after, counts->gdi_before) << "GDI objects";
  // Every counted tick ran the case's whole path.
  EXPECT_EQ(counts->follow_steps, probe.follow ? counts->ticks : 0);
  EXPECT_EQ(counts->tip_ticks, probe.tip ? counts->ticks : 0);
}

INSTANTIATE_TEST_SUITE_P(, WindowsTickAllocations,
                         ::testing::Values(ProbeCase{"Idle", false, false},
                                           ProbeCase{"TipShown", true, false},
                                           ProbeCase{"FollowMode", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
