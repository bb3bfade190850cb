// What Wine's DWM says of a window's visible frame. Follow mode takes DWM's extended frame
// bounds where it answers and the window rectangle where it does not; the Wine follow tests
// expect the window rectangle, so Wine must either fail the call or answer that rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tavrik_desktop.h"

namespace e2e {
namespace {

TEST(WindowsDwmFrameTest, WineAnswersNoFrameOtherThanTheWindowRectangle) {
  TavrikDesktop desktop(Build::kWindows);
  ASSERT_EQ(desktop.RunWindowsProgram(TAVRIK_WINDOWS_DWM_FRAME_PROBE, {"dwm-frame.txt"}), 0);
  const auto report = ReadFile(desktop.ProgramFolder() / "dwm-frame.txt");
  ASSERT_TRUE(report);
  std::istringstream lines(*report);
  std::string line;
  int states = 0;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string state, word;
    int composition = 0;
    unsigned long hr = 0;
    long bounds[4] = {}, rect[4] = {};
    in >> state >> word >> composition >> word >> std::hex >> hr >> std::dec >> word;
    for (long& edge : bounds) in >> edge;
    in >> word;
    for (long& edge : rect) in >> edge;
    ASSERT_FALSE(in.fail()) << line;
    ++states;
    RecordProperty(state, line);
    std::cout << "Wine's DWM, " << line << "\n";
    const bool failed = (hr & 0x80000000UL) != 0;
    if (!failed) {
      EXPECT_TRUE(std::equal(std::begin(bounds), std::end(bounds), std::begin(rect))) << line;
    }
  }
  EXPECT_EQ(states, 2) << *report;
}

}  // namespace
}  // namespace e2e
