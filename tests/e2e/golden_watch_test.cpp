// The watch on the screen against golden pictures drawn once and checked by eye against the
// hands' arithmetic, for a few times and themes.
#include <gtest/gtest.h>

#include "golden_picture.h"
#include "tavrik_test.h"

namespace e2e {
namespace {

class GoldenWatchTest : public TavrikTest {
 protected:
  // The clock runs at a tenth of real speed, so the start's second shows for about ten
  // seconds, and the first tick comes within it: the second hand has its full length.
  void ExpectGolden(const char* start_time, int theme, const char* golden_name) {
    const golden::GoldenPicture want = golden::LoadGolden(std::string(golden_name));
    desktop_.SetFakeTime(std::string("@2004-05-06 ") + start_time + " x0.1");
    PointerAway();
    const Window watch = desktop_.StartTavrik("[WATCH]\r\nCOLOR=" + std::to_string(theme) + "\r\n");
    std::vector<std::string> differences;
    EXPECT_TRUE(WaitUntil(
        [&] {
          differences = golden::Differences(want, WatchPixels(watch), kWatchWidth);
          return differences.empty();
        },
        60s))
        << golden_name << ":\n"
        << golden::Text(differences);
  }
};

TEST_P(GoldenWatchTest, At101015InTheBlackTheme) {
  ExpectGolden("10:10:15", 0, "watch-101015-theme0.txt");
}

// The next second is the second hand's second drawing, one pixel shorter.
TEST_P(GoldenWatchTest, At101016InTheBlackThemeWithTheShorterSecondHand) {
  ExpectGolden("10:10:15", 0, "watch-101016-theme0.txt");
}

TEST_P(GoldenWatchTest, At123000InTheWhiteTheme) {
  ExpectGolden("12:30:00", 3, "watch-123000-theme3.txt");
}

TEST_P(GoldenWatchTest, At150030InThePinkTheme) {
  ExpectGolden("15:00:30", 2, "watch-150030-theme2.txt");
}

TEST_P(GoldenWatchTest, At094540InTheBlueTheme) {
  ExpectGolden("09:45:40", 1, "watch-094540-theme1.txt");
}

TAVRIK_TEST_BOTH_BUILDS(GoldenWatchTest);

}  // namespace
}  // namespace e2e
