// The end of a session on Linux: SIGTERM (logout, `kill`), SIGINT (Ctrl+C in the terminal that
// started it) and SIGHUP (that terminal closed) end the watch as its own Exit item does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "tavrik_test.h"

namespace e2e {
namespace {

using SessionEndTest = TavrikTest;

constexpr char kSaved[] = "[WATCH]\r\nCOLOR=1\r\nFIX=FALSE\r\n[LOCATION]\r\nX=4500\r\nY=3000\r\n";

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(SessionEndTest, EndRequestsEndTheProgramNormallyAndLeaveTheFileAsItWas) {
  struct Case {
    int signal;
    const char* name;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  PointerAway();
  for (const Case& c : cases) {
    const Window watch = desktop_.StartTavrik(kSaved);
    ASSERT_TRUE(TwoSecondsTicked(watch));
    const auto entries = FolderEntries(desktop_.ProgramFolder());
    desktop_.SignalTavrik(c.signal);
    const std::optional<int> status = desktop_.WaitForTavrikExitStatus();
    ASSERT_TRUE(status) << c.name << ": still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << c.name << ": ended with wait status " << *status;
    EXPECT_TRUE(WaitUntil([&] { return !x_.FindWindowByTitle("Tavrik"); })) << c.name;
    EXPECT_EQ(desktop_.IniText(), kSaved) << c.name;
    EXPECT_EQ(FolderEntries(desktop_.ProgramFolder()), entries) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(, SessionEndTest, ::testing::Values(Build::kLinux), BuildSuffix);

}  // namespace
}  // namespace e2e
