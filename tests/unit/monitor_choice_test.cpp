/*
 * Checks the geometry that decides which monitor counts and where a box goes on it. The tests go
 * from building the monitor list, through finding the primary or the monitor for a window or a
 * point, to placing a box and scaling to twips. Rectangles are left, top, right, bottom, with
 * right and bottom just outside the area, so neighbours share an edge value without overlapping.
 * The functions are called with plain values, so the tests need no display and can run in any
 * order.
 */
#include "clock/monitor_choice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tavrik {
namespace {

// A primary of 1920 x 1080 with a smaller monitor to its right, top edges level.
const std::vector<Monitor> kSideBySide{{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}};

// The inputs of ChooseMonitors in order of preference, then the expected list. A bool after a
// rectangle marks the primary, and what is the message shown when the case fails.
struct SourcesCase {
  const char* what;
  std::vector<Monitor> listed;
  std::vector<PixelRect> heads;
  std::vector<Monitor> chosen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const SourcesCase& c, std::ostream* out) { *out << c.what; }

class ChooseMonitorsTest : public ::testing::TestWithParam<SourcesCase> {};

// The last resort. It is wider than the single monitors in most cases below, so a wrong fallback
// shows up in the result.
const PixelRect kScreen{0, 0, 2560, 800};

TEST_P(ChooseMonitorsTest, ListedMonitorsWhenSeveralElseHeadsElseTheScreen) {
  const SourcesCase& c = GetParam();
  EXPECT_EQ(ChooseMonitors(c.listed, c.heads, kScreen), c.chosen) << c.what;
}

// The listed monitors are used only when there are at least two; a single one is dropped even if
// there are no heads to take its place. Whichever source wins, the result has exactly one primary:
// with none marked the first gets the mark, and with two marked the second loses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseMonitorsTest,
    ::testing::Values(
        SourcesCase{"two listed, the second marked",
                    {{{0, 0, 1280, 600}, false}, {{1280, 0, 2560, 800}, true}},
                    {{0, 0, 1280, 800}},
                    {{{0, 0, 1280, 600}, false}, {{1280, 0, 2560, 800}, true}}},
        SourcesCase{"two listed, none marked: the first",
                    {{{0, 0, 1280, 800}, false}, {{1280, 0, 2560, 600}, false}},
                    {},
                    {{{0, 0, 1280, 800}, true}, {{1280, 0, 2560, 600}, false}}},
        SourcesCase{"two listed, both marked: the first of them",
                    {{{0, 0, 1280, 800}, true}, {{1280, 0, 2560, 600}, true}},
                    {},
                    {{{0, 0, 1280, 800}, true}, {{1280, 0, 2560, 600}, false}}},
        SourcesCase{"one listed: the heads, head 0 primary",
                    {{{0, 0, 1280, 800}, true}},
                    {{1280, 0, 2560, 800}, {0, 0, 1280, 600}},
                    {{{1280, 0, 2560, 800}, true}, {{0, 0, 1280, 600}, false}}},
        SourcesCase{"none listed, one head", {}, {{0, 0, 2560, 800}}, {{{0, 0, 2560, 800}, true}}},
        SourcesCase{"nothing: the screen", {}, {}, {{kScreen, true}}},
        SourcesCase{"one listed, no heads: the screen",
                    {{{100, 0, 1380, 800}, false}},
                    {},
                    {{kScreen, true}}}));

TEST(PrimaryMonitor, IsTheMarkedOneElseTheFirst) {
  EXPECT_EQ(PrimaryMonitor(kSideBySide), (PixelRect{0, 0, 1920, 1080}));
  EXPECT_EQ(PrimaryMonitor({{{0, 0, 1280, 600}, false}, {{1280, 0, 2560, 800}, true}}),
            (PixelRect{1280, 0, 2560, 800}));
  EXPECT_EQ(PrimaryMonitor({{{5, 6, 7, 8}, false}, {{0, 0, 9, 9}, false}}),
            (PixelRect{5, 6, 7, 8}));
  // No monitors at all gives an all-zero rectangle instead of a failure.
  EXPECT_EQ(PrimaryMonitor({}), PixelRect{});
}

struct HoldingCase {
  const char* what;
  PixelRect window;
  PixelRect monitor;
};

void PrintTo(const HoldingCase& c, std::ostream* out) { *out << c.what; }

class MonitorHoldingTest : public ::testing::TestWithParam<HoldingCase> {};

TEST_P(MonitorHoldingTest, ShareTheMostElseTheNearest) {
  EXPECT_EQ(MonitorHolding(GetParam().window, kSideBySide), GetParam().monitor) << GetParam().what;
}

// The larger shared area wins. A window from 1910 to 1935 has 10 columns on the primary and 15 on
// the second; from 1900 to 1925 it has 20 and 5. From 1908 to 1932 it is 12 and 12, and the tie
// goes to the monitor listed first. The window at 2500, 1050 touches neither, but is 26 pixels
// below the second and 580 to the right of the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorHoldingTest,
    ::testing::Values(
        HoldingCase{"on the primary", {100, 100, 125, 133}, {0, 0, 1920, 1080}},
        HoldingCase{"on the second", {2000, 500, 2025, 533}, {1920, 0, 3200, 1024}},
        HoldingCase{"mostly on the second", {1910, 10, 1935, 43}, {1920, 0, 3200, 1024}},
        HoldingCase{"mostly on the primary", {1900, 10, 1925, 43}, {0, 0, 1920, 1080}},
        HoldingCase{"below the second only", {2500, 1050, 2525, 1083}, {1920, 0, 3200, 1024}},
        HoldingCase{"far left of both", {-900, 10, -875, 43}, {0, 0, 1920, 1080}},
        HoldingCase{"far right of both", {9000, 10, 9025, 43}, {1920, 0, 3200, 1024}},
        HoldingCase{"halves on both: the first listed", {1908, 10, 1932, 43}, {0, 0, 1920, 1080}}));

// Column 1920 is the right edge of the first monitor and the left edge of the second, and belongs
// to the second. The point 1000, 5000 lies below both: 3920 from the first, while the second is
// 3976 away vertically and 920 more sideways.
TEST(MonitorAt, PointsOnAnEdgeBelongToTheMonitorTheyStartAndOffEveryOneToTheNearest) {
  EXPECT_EQ(MonitorAt({1919, 0}, kSideBySide), (PixelRect{0, 0, 1920, 1080}));
  EXPECT_EQ(MonitorAt({1920, 0}, kSideBySide), (PixelRect{1920, 0, 3200, 1024}));
  EXPECT_EQ(MonitorAt({3000, 1050}, kSideBySide), (PixelRect{1920, 0, 3200, 1024}));
  EXPECT_EQ(MonitorAt({1000, 5000}, kSideBySide), (PixelRect{0, 0, 1920, 1080}));
  EXPECT_EQ(MonitorAt({1, 1}, {}), PixelRect{});
}

// One area and box serve two checks: centred does not depend on wanted, while kept is wanted moved
// just far enough for the box to fit.
struct BoxCase {
  PixelRect area;
  PixelSize box;
  PixelPoint wanted;
  PixelPoint centred;
  PixelPoint kept;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.box.width << "x" << c.box.height << " on " << c.area.left << "," << c.area.top;
}

class BoxOnArea : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOnArea, CentresAndKeepsWithin) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(CentredOn(c.area, c.box), c.centred);
  EXPECT_EQ(KeptWithin(c.area, c.box, c.wanted), c.kept);
}

// Centring adds half the spare room to the area's corner: (1920 - 301) / 2 gives 809, and on the
// area starting at -1280 it is -1280 + 490 = -790. Keeping within limits the corner to right minus
// width, so 2500 becomes 2560 - 300 = 2260. For a box too large, that limit lies left of the area,
// and the left and top edges take precedence.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOnArea,
    ::testing::Values(
        BoxCase{{0, 0, 1920, 1080}, {301, 101}, {10, 20}, {809, 489}, {10, 20}},
        BoxCase{{1280, 0, 2560, 800}, {300, 100}, {2500, 790}, {1770, 350}, {2260, 700}},
        BoxCase{{-1280, -200, 0, 824}, {300, 100}, {-1300, -300}, {-790, 262}, {-1280, -200}},
        // Larger than the area: centred by halving toward zero, kept at the
        // left and top edges.
        BoxCase{{0, 0, 20, 30}, {25, 33}, {5, 5}, {-2, -1}, {0, 0}},
        BoxCase{{100, 0, 120, 30}, {25, 33}, {105, 5}, {98, -1}, {100, 0}}));

// The two factors differ so that swapped axes would show: 1280 * 15 = 19200 across, but 600 * 12 =
// 7200 down.
TEST(InTwips, ScalesEachEdgeAndFindsThePrimary) {
  const MonitorsInTwips twips =
      InTwips({{{0, 0, 1280, 600}, false}, {{1280, 0, 2560, 800}, true}}, 15, 12);
  ASSERT_EQ(twips.all.size(), 2u);
  EXPECT_EQ(twips.all[0].right, 19200);
  EXPECT_EQ(twips.all[0].bottom, 7200);
  EXPECT_EQ(twips.primary.left, 19200);
  EXPECT_EQ(twips.primary.right, 38400);
  EXPECT_EQ(twips.primary.bottom, 9600);
}

}  // namespace
}  // namespace tavrik
