#include "clock/hand_geometry.h"

#include <gtest/gtest.h>

#include "clock/rounding.h"

namespace tavrik {
namespace {

struct AngleCase {
  int hour, minute, second;
  double second_angle, minute_angle, hour_angle;
};

class HandAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(HandAngles, FollowTheClocksConvention) {
  const AngleCase& c = GetParam();
  EXPECT_DOUBLE_EQ(SecondHandAngle(c.second), c.second_angle);
  EXPECT_DOUBLE_EQ(MinuteHandAngle(c.minute), c.minute_angle);
  EXPECT_NEAR(HourHandAngle(c.hour, c.minute), c.hour_angle, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeTimes, HandAngles,
    ::testing::Values(AngleCase{0, 0, 0, 180, 180, 180},    // all up; 0 is not folded to 12
                      AngleCase{12, 0, 0, 180, 180, -180},  // all up the other way round
                      AngleCase{15, 0, 0, 180, 180, 90},    // hour hand right
                      AngleCase{9, 45, 30, 0, -90, -108},   // three fifths from 9 to 10
                      AngleCase{9, 59, 59, -174, -174, -113.6},
                      AngleCase{10, 0, 0, 180, 180, -120},      // the 6.4 degree jump
                      AngleCase{12, 30, 0, 180, 0, -192},       // 12 degrees right of up
                      AngleCase{0, 30, 0, 180, 0, 168},         // the same place, other sign
                      AngleCase{12, 59, 0, 180, -174, -203.6},  // the lowest angle there is
                      AngleCase{23, 59, 59, -174, -174, -173.6}));

TEST(HourHandAngle, AtTenPastTenMissesTheWholeNumber) {
  // The double result is not -124, so the hour hand is redrawn on every tick.
  EXPECT_NE(HourHandAngle(10, 10), -124.0);
  EXPECT_NEAR(HourHandAngle(10, 10), -124.0, 1e-12);
  EXPECT_EQ(RoundHalfEven(HourHandAngle(10, 10)), -124.0);
}

TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(-108.4), -108);
  EXPECT_EQ(RoundHalfEven(-108.8), -109);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-75), -75);
}

TEST(RoundThenHalve, TruncatesTowardZero) {
  EXPECT_EQ(RoundThenHalve(-75), -37);
  EXPECT_EQ(RoundThenHalve(28425), 14212);
  EXPECT_EQ(RoundThenHalve(9225), 4612);
  EXPECT_EQ(RoundThenHalve(-74.5), -37);  // -74 after rounding
}

struct HandCase {
  double angle;
  int length;
  double dx, dy;  // twips from the pivot
};

class DrawHandAtTenPastTen : public ::testing::TestWithParam<HandCase> {};

// The worked example at 10:10:15 and the shorter second hand a second later.
TEST_P(DrawHandAtTenPastTen, EndsWhereTheClockPutsIt) {
  const HandCase& c = GetParam();
  LineShape line{-1, -1, -1, -1, 77};
  const Pivot pivot = HandPivot(15, 15);
  DrawHand(line, c.angle, c.length, pivot, 15, 15);
  EXPECT_EQ(line.X1, 180.0f);
  EXPECT_EQ(line.Y1, 240.0f);
  EXPECT_NEAR(line.X2 - line.X1, c.dx, 0.006);
  EXPECT_NEAR(line.Y2 - line.Y1, c.dy, 0.006);
  EXPECT_EQ(line.BorderColor, 77u);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, DrawHandAtTenPastTen,
                         ::testing::Values(HandCase{90, 8, 120.00, 0.0956},
                                           HandCase{120, 10, 129.98, -74.86},
                                           HandCase{HourHandAngle(10, 10), 6, -74.67, -50.25},
                                           HandCase{84, 7, 104.42, 11.05}));

TEST(DrawHand, UsesTheClocksOwnDegreesPerRadian) {
  // With 180 / pi the 90-degree hand would lie exactly level.
  LineShape line;
  DrawHand(line, 90, 8, HandPivot(15, 15), 15, 15);
  EXPECT_GT(line.Y2 - line.Y1, 0.09f);
}

}  // namespace
}  // namespace tavrik
