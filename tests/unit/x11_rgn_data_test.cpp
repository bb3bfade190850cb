// Reading region data blocks for the X11 back-end's window shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/x11/rgn_data.h"

namespace tavrik::x11 {
namespace {

std::vector<std::byte> Block(std::initializer_list<std::int32_t> values) {
  std::vector<std::byte> bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::byte((u >> shift) & 0xFF));
  }
  return bytes;
}

TEST(X11RgnData, ReadsTheRectanglesItsHeaderCounts) {
  const auto block = Block({32, 1, 2,  32, 1, 1,  24, 32,  // header: two rectangles
                            8,  1, 17, 6,  1, 15, 24, 18,  // rectangles
                            0,  0, 0,  0});                // an unused slot after them
  const auto rects = ParseRgnData(block);
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, (std::vector<RgnRect>{{8, 1, 17, 6}, {1, 15, 24, 18}}));
}

TEST(X11RgnData, DropsEmptyRectanglesAndAcceptsAZeroByteCount) {
  const auto rects = ParseRgnData(Block({32, 1, 2, 0, 0, 0, 0, 0, 5, 5, 5, 9, 0, 0, 3, 4}));
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, (std::vector<RgnRect>{{0, 0, 3, 4}}));
}

struct BadBlock {
  const char* why;
  std::vector<std::byte> bytes;
};

TEST(X11RgnData, RejectsBlocksThatDoNotHoldWhatTheyClaim) {
  const BadBlock cases[] = {
      {"shorter than a header", Block({32, 1, 0})},
      {"header size not 32", Block({24, 1, 0, 0, 0, 0, 0, 0})},
      {"not rectangles", Block({32, 2, 0, 0, 0, 0, 0, 0})},
      {"negative count", Block({32, 1, -1, 0, 0, 0, 0, 0})},
      {"count beyond the data", Block({32, 1, 2, 32, 0, 0, 0, 0, 1, 1, 2, 2})},
      {"byte count too small", Block({32, 1, 1, 8, 0, 0, 0, 0, 1, 1, 2, 2})},
  };
  for (const BadBlock& c : cases) EXPECT_FALSE(ParseRgnData(c.bytes)) << c.why;
}

}  // namespace
}  // namespace tavrik::x11
