/*
 * Tests the watch outline from its stored bytes to the window that is shaped by it. InitRgnTable
 * fills four equal records; RegionData exposes a record as a block of header and rectangles, and
 * OutlineRects and OutlineContains answer questions about its shape. ParseRegionData is fed good
 * and broken blocks built by hand. The last groups run SetRgnSize and ApplyRgn on a form over a
 * fake platform, which records sizes, regions and messages instead of touching a real window.
 */
#include "skin/rgn_table.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "clock/form1.h"
#include "menu/frm_menu.h"
#include "tests/unit/fake_platform.h"

namespace tavrik {
namespace {

using testing::FakePlatform;
using testing::ProgramEnded;

// Puts the value together from its lowest byte up, so the check is of the stored little-endian
// layout and does not depend on the machine's byte order or on alignment.
std::uint32_t Uint32At(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
  }
  return value;
}

bool SameRect(const PixelRect& a, const PixelRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class RgnTableTest : public ::testing::Test {
 protected:
  // The table starts zeroed and is filled before each test, so no test sees another's changes.
  void SetUp() override { InitRgnTable(table); }
  std::vector<PixelRect> Outline() const { return OutlineRects(table[0]); }
  RgnTable table{};
};

TEST_F(RgnTableTest, HeaderBytesDescribeFifteenRectangles) {
  const auto data = RegionData(table[0]);
  ASSERT_EQ(data.size(), 272u);
  // In order: header size, type 1 for rectangles, rectangle count, size of the rectangles in
  // bytes, then the bounds left, top, right, bottom. 15 rectangles of 16 bytes make 240, and with
  // the 32-byte header 272.
  constexpr std::uint32_t kExpected[] = {32, 1, 15, 240, 1, 1, 24, 32};
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    EXPECT_EQ(Uint32At(data, 4 * i), kExpected[i]) << "header word " << i;
  }
}

TEST_F(RgnTableTest, RectanglesAreTheOutlineInOrder) {
  // Right and bottom are exclusive: {8, 1, 17, 6} covers columns 8 to 16 of rows 1 to 5.
  constexpr PixelRect kExpected[] = {
      {8, 1, 17, 6},   {7, 6, 18, 7},   {6, 7, 19, 9},   {5, 9, 20, 10},  {4, 10, 21, 12},
      {3, 12, 22, 14}, {2, 14, 23, 15}, {1, 15, 24, 18}, {2, 18, 23, 19}, {3, 19, 22, 21},
      {4, 21, 21, 23}, {5, 23, 20, 24}, {6, 24, 19, 26}, {7, 26, 18, 27}, {8, 27, 17, 32},
  };
  const auto rects = Outline();
  ASSERT_EQ(rects.size(), std::size(kExpected));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_TRUE(SameRect(rects[i], kExpected[i])) << "rectangle " << i;
  }
}

// A record has room for 16 rectangles, 32 + 16 * 16 = 288 bytes, but only 15 are used. Bytes 272
// to 287 are the spare slot, which RegionData leaves out.
TEST_F(RgnTableTest, SixteenthSlotStaysZero) {
  const auto whole = std::as_bytes(std::span(&table[0], 1));
  ASSERT_EQ(whole.size(), 288u);
  for (std::size_t i = 272; i < whole.size(); ++i) {
    EXPECT_EQ(whole[i], std::byte{0}) << "byte " << i;
  }
}

TEST_F(RgnTableTest, AllFourRecordsHoldTheSameBytes) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_EQ(std::memcmp(&table[0], &table[i], sizeof(RgnRecord)), 0) << "record " << i;
  }
}

// A zeroed record must read as empty, not as a malformed region, so asking before InitRgnTable is
// harmless.
TEST(RgnTableBeforeInit, HoldsNoRegion) {
  const RgnTable table{};
  EXPECT_TRUE(RegionData(table[2]).empty());
  EXPECT_TRUE(OutlineRects(table[2]).empty());
}

TEST_F(RgnTableTest, UnionIsTheFourHundredFortyNineWatchPixels) {
  const auto rects = Outline();
  int inside = 0;
  // The scan starts two pixels before the origin and runs past the right and bottom edges, so
  // pixels wrongly counted outside the bounds would raise the sum. The first rectangle gives 9 * 5
  // = 45 of the 449, the widest one 23 * 3 = 69.
  for (int y = -2; y < 35; ++y) {
    for (int x = -2; x < 27; ++x) inside += OutlineContains(rects, x, y);
  }
  EXPECT_EQ(inside, 449);
}

TEST_F(RgnTableTest, RectanglesNeitherOverlapNorLeaveGapsBetweenRows) {
  const auto rects = Outline();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const PixelRect& a = rects[i];
    EXPECT_LT(a.left, a.right);
    EXPECT_LT(a.top, a.bottom);
    // Each rectangle must start on the row where the one before it ended, so the list has to stay
    // sorted from top to bottom.
    if (i + 1 < rects.size()) EXPECT_EQ(a.bottom, rects[i + 1].top) << "after rectangle " << i;
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const PixelRect& b = rects[j];
      const bool overlap =
          a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      EXPECT_FALSE(overlap) << "rectangles " << i << " and " << j;
    }
  }
}

// The bounds are 1, 1, 24, 32, which leaves a border one pixel wide in the 25 by 33 window; the
// loops walk all four of its sides.
TEST_F(RgnTableTest, BorderRowsAndColumnsLieOutside) {
  const auto rects = Outline();
  for (int x = 0; x < 25; ++x) {
    EXPECT_FALSE(OutlineContains(rects, x, 0));
    EXPECT_FALSE(OutlineContains(rects, x, 32));
  }
  for (int y = 0; y < 33; ++y) {
    EXPECT_FALSE(OutlineContains(rects, 0, y));
    EXPECT_FALSE(OutlineContains(rects, 24, y));
  }
}

struct PointCase {
  int x, y;
  bool inside;
};

class OutlinePointTest : public RgnTableTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(OutlinePointTest, PointIsInsideOrOutside) {
  const PointCase c = GetParam();
  EXPECT_EQ(OutlineContains(Outline(), c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
}

// The points sit on both sides of exclusive edges. (16, 31) is the last pixel of {8, 27, 17, 32}
// and (17, 31) the first one past it; (1, 18) is outside because {1, 15, 24, 18} ends above row 18
// and the next rectangle starts at column 2.
INSTANTIATE_TEST_SUITE_P(EdgePoints, OutlinePointTest,
                         ::testing::Values(PointCase{12, 16, true}, PointCase{1, 15, true},
                                           PointCase{8, 1, true}, PointCase{16, 31, true},
                                           PointCase{23, 17, true}, PointCase{0, 0, false},
                                           PointCase{24, 0, false}, PointCase{0, 32, false},
                                           PointCase{24, 32, false}, PointCase{1, 14, false},
                                           PointCase{7, 1, false}, PointCase{17, 31, false},
                                           PointCase{1, 18, false}, PointCase{24, 16, false}));

// Copies the block, so that a test can damage the bytes without touching the table.
std::vector<std::byte> Bytes(const RgnRecord& record) {
  const auto data = RegionData(record);
  return {data.begin(), data.end()};
}

// Each block differs from a valid one in a single respect. At 271 bytes the header still counts 15
// rectangles, which need 272.
TEST_F(RgnTableTest, ParseRejectsMalformedBlocks) {
  auto bytes = Bytes(table[0]);
  EXPECT_TRUE(ParseRegionData(bytes).has_value());
  EXPECT_FALSE(ParseRegionData(std::span(bytes).first(31)).has_value());
  EXPECT_FALSE(ParseRegionData(std::span(bytes).first(271)).has_value());  // count too large

  auto wrong_header = bytes;
  wrong_header[0] = std::byte{40};
  EXPECT_FALSE(ParseRegionData(wrong_header).has_value());

  auto wrong_type = bytes;
  wrong_type[4] = std::byte{2};
  EXPECT_FALSE(ParseRegionData(wrong_type).has_value());
}

// Writes each number as four bytes, lowest first, as Uint32At reads them. The cast to unsigned
// makes the shifts well defined for negative numbers: -1 becomes four bytes of 0xFF.
std::vector<std::byte> Block(std::initializer_list<std::int32_t> values) {
  std::vector<std::byte> bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::byte((u >> shift) & 0xFF));
  }
  return bytes;
}

// Two rectangles end at byte 32 + 2 * 16 = 64 while the block is 80 bytes long. The count decides
// what is read, so extra data is neither an error nor a third rectangle.
TEST(ParseRegionData, ReadsTheRectanglesItsHeaderCounts) {
  const auto block = Block({32, 1, 2,  32, 1, 1,  24, 32,  // header: two rectangles
                            8,  1, 17, 6,  1, 15, 24, 18,  // rectangles
                            0,  0, 0,  0});                // an unused slot after them
  const auto rects = ParseRegionData(block);
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, (std::vector<PixelRect>{{8, 1, 17, 6}, {1, 15, 24, 18}}));
}

// {5, 5, 5, 9} has equal left and right and so no area; it is dropped while the one after it is
// kept. The fourth header word is 0 here although two rectangles follow, and that is accepted.
TEST(ParseRegionData, DropsEmptyRectanglesAndAcceptsAZeroByteCount) {
  const auto rects = ParseRegionData(Block({32, 1, 2, 0, 0, 0, 0, 0, 5, 5, 5, 9, 0, 0, 3, 4}));
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, (std::vector<PixelRect>{{0, 0, 3, 4}}));
}

struct BadBlock {
  const char* why;
  std::vector<std::byte> bytes;
};

// The byte count is checked only when it is not zero: 8 is refused because one rectangle needs 16.
// The row with the count beyond the data claims two rectangles, 64 bytes with the header, but
// holds 48.
TEST(ParseRegionData, RejectsBlocksThatDoNotHoldWhatTheyClaim) {
  const BadBlock cases[] = {
      {"shorter than a header", Block({32, 1, 0})},
      {"header size not 32", Block({24, 1, 0, 0, 0, 0, 0, 0})},
      {"not rectangles", Block({32, 2, 0, 0, 0, 0, 0, 0})},
      {"negative count", Block({32, 1, -1, 0, 0, 0, 0, 0})},
      {"count beyond the data", Block({32, 1, 2, 32, 0, 0, 0, 0, 1, 1, 2, 2})},
      {"byte count too small", Block({32, 1, 1, 8, 0, 0, 0, 0, 1, 1, 2, 2})},
  };
  for (const BadBlock& c : cases) EXPECT_FALSE(ParseRegionData(c.bytes)) << c.why;
}

// Records the sizes the window is given, in order.
class SizeRecordingPlatform : public FakePlatform {
 public:
  void SetClockWindowSize(PixelSize size) override {
    sizes.push_back(size);
    // Still passed on, so the fake behaves as it would without the recording.
    FakePlatform::SetClockWindowSize(size);
  }
  std::vector<PixelSize> sizes;
};

class WindowTest : public ::testing::Test {
 protected:
  // A window 10 wide and 5 high, unlike the 25 by 33 target in both directions, so each of the two
  // size changes can be told apart.
  void SetUp() override { platform.window = {100, 200, 110, 205}; }
  SizeRecordingPlatform platform;
  frmMenu menu;
  // Declared last because it is built from platform and menu, which therefore exist before it and
  // outlive it.
  Form1 form{platform, menu};
};

using SetRgnSizeTest = WindowTest;

TEST_F(SetRgnSizeTest, EachValidIndexSetsHeightThenWidth) {
  for (double index : {0.0, 1.0, 2.0, 3.0}) {
    // The window is put back for each index; after the first round it would already be 25 wide,
    // and the intermediate size could no longer show the old width of 10.
    platform.window = {100, 200, 110, 205};
    platform.sizes.clear();
    SetRgnSize(index, form);
    ASSERT_EQ(platform.sizes.size(), 2u) << "index " << index;
    EXPECT_EQ(platform.sizes[0].width, 10);
    EXPECT_EQ(platform.sizes[0].height, 33);
    EXPECT_EQ(platform.sizes[1].width, 25);
    EXPECT_EQ(platform.sizes[1].height, 33);
    // The form measures in units of 15 to the pixel: 25 * 15 = 375 and 33 * 15 = 495.
    EXPECT_EQ(form.Width(), 375.0f);
    EXPECT_EQ(form.Height(), 495.0f);
  }
}

TEST_F(SetRgnSizeTest, OtherIndicesLeaveTheSizeAlone) {
  // The index must equal 0, 1, 2 or 3 exactly: 0.5 and 2.9999 are not rounded to a neighbour, and
  // NaN equals nothing.
  for (double index : {4.0, -1.0, 0.5, 2.9999, std::numeric_limits<double>::quiet_NaN()}) {
    SetRgnSize(index, form);
    EXPECT_TRUE(platform.sizes.empty()) << "index " << index;
  }
  EXPECT_TRUE(SameRect(platform.window, {100, 200, 110, 205}));
}

class ApplyRgnTest : public WindowTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the base has to be called for the window to get
    // its starting rectangle.
    WindowTest::SetUp();
    InitRgnTable(table);
  }
  RgnTable table{};
};

TEST_F(ApplyRgnTest, HandsEachRecordsRegionDataToTheWindow) {
  for (int index = 0; index < 4; ++index) {
    // Cleared each time, or the bytes from the previous index would let a call that applies
    // nothing pass.
    platform.applied_region.clear();
    ApplyRgn(table, index, form);
    EXPECT_EQ(platform.applied_region, Bytes(table[0])) << "record " << index;
  }
  EXPECT_EQ(platform.applied_region.size(), 272u);
  EXPECT_TRUE(platform.message_boxes.empty());
}

struct FailureCase {
  bool region_fails;
  bool shape_fails;
  const char* message;
};

class ApplyRgnFailureTest : public ApplyRgnTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// The fake ends the program by throwing ProgramEnded, which lets the test go on. That the message
// is already recorded once the exception arrives proves it was shown before the end. No region may
// have been applied on either failing path.
TEST_P(ApplyRgnFailureTest, ShowsTheMessageThenEndsTheProgram) {
  platform.region_fails = GetParam().region_fails;
  platform.shape_fails = GetParam().shape_fails;
  EXPECT_THROW(ApplyRgn(table, 0, form), ProgramEnded);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_EQ(platform.message_boxes[0].first, GetParam().message);
  EXPECT_EQ(platform.message_boxes[0].second, "タヴリク");
  EXPECT_TRUE(platform.applied_region.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothFailures, ApplyRgnFailureTest,
    ::testing::Values(FailureCase{true, false, "It failed in reading of region data."},
                      FailureCase{false, true, "It failed in plastic surgery of a window."}));

}  // namespace
}  // namespace tavrik
