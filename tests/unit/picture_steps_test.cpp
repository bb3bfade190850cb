// The picture's steps between the core and the screen, which every back-end takes: whole
// blocks at a zoom, the box a tick changed, the outline as alpha, and the scale rules.
#include "skin/picture_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/posix/core_button.h"
#include "skin/pixel_box.h"
#include "skin/scale.h"

namespace tavrik {
namespace {

// A picture whose pixel at x, y is 0x00yyxx, so every pixel says where it came from.
PixelImage Numbered(int width, int height) {
  // Pixels go in row by row, so x, y sits at index y * width + x: in a 10 by 7 picture, the pixel
  // at 4, 2 is number 24 and holds 0x000204. The values stay distinct while neither side is longer
  // than 256.
  PixelImage picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(std::uint32_t(y) << 8 | x);
  }
  return picture;
}

TEST(ZoomInto, EveryPixelBecomesAWholeBlock) {
  const PixelImage picture = Numbered(3, 2);
  // Factor 0 must act as 1, which is why the expected factor is clamped before the sizes are
  // compared.
  for (int factor : {0, 1, 2, 3}) {
    PixelImage blocks;
    ZoomInto(blocks, picture, factor);
    const int f = factor < 1 ? 1 : factor;
    ASSERT_EQ(blocks.width, 3 * f);
    ASSERT_EQ(blocks.height, 2 * f);
    for (int y = 0; y < blocks.height; ++y) {
      for (int x = 0; x < blocks.width; ++x) {
        // Integer division leads back to the source pixel: at factor 3, block columns 6 to 8 all
        // come from source column 2.
        ASSERT_EQ(blocks.At(x, y), picture.At(x / f, y / f)) << factor << ": " << x << "," << y;
      }
    }
  }
}

TEST(ZoomInto, ReusesTheBlocksMemoryForTheSameSize) {
  PixelImage blocks;
  ZoomInto(blocks, Numbered(25, 33), 2);
  // The caller passes the target in, so one picture can serve tick after tick. The second call
  // must write into the storage that the first one left there.
  const std::uint32_t* memory = blocks.pixels.data();
  ZoomInto(blocks, Numbered(25, 33), 2);
  EXPECT_EQ(blocks.pixels.data(), memory);
}

TEST(ChangedBox, HoldsExactlyThePixelsThatDiffer) {
  struct Case {
    const char* what;
    std::vector<PixelPoint> changed;
    // Right and bottom lie one past the last changed pixel, so a single pixel at 4, 2 gives 4, 2,
    // 5, 3.
    PixelRect box;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{4, 2}}, {4, 2, 5, 3}},
      {"the corners", {{0, 0}, {9, 6}}, {0, 0, 10, 7}},
      {"a row's two ends", {{0, 3}, {9, 3}}, {0, 3, 10, 4}},
      {"a column", {{5, 1}, {5, 4}}, {5, 1, 6, 5}},
      {"a hand's slant", {{2, 5}, {3, 4}, {4, 3}}, {2, 3, 5, 6}},
  };
  const PixelImage before = Numbered(10, 7);
  for (const Case& c : cases) {
    PixelImage after = before;
    // The largest value in the numbered picture is 0x000609, so 0xFF0000 differs from whatever
    // pixel it replaces.
    for (const PixelPoint& p : c.changed) after.pixels[p.y * 10 + p.x] = 0xFF0000;
    const PixelRect box = ChangedBox(before, after);
    // Without a change the box need only be empty; its exact coordinates are left open.
    if (c.changed.empty()) {
      EXPECT_TRUE(Empty(box)) << c.what;
    } else {
      EXPECT_EQ(box, c.box) << c.what;
    }
  }
}

// Pictures of different sizes have no pixels to pair up, so the box covers the new picture from
// corner to corner and takes nothing from the old size.
TEST(ChangedBox, AnotherSizeChangesTheWholeNewPicture) {
  EXPECT_EQ(ChangedBox(Numbered(25, 33), Numbered(50, 66)), (PixelRect{0, 0, 50, 66}));
  EXPECT_EQ(ChangedBox(PixelImage{}, Numbered(25, 33)), (PixelRect{0, 0, 25, 33}));
}

TEST(MaskToOutline, OpaqueInsideClearOutsideAndEverywhereWithoutOne) {
  const PixelImage picture = Numbered(4, 3);
  struct Case {
    const char* what;
    std::vector<PixelRect> outline;
    bool has_outline;
    const char* inside;  // row by row, '#' opaque, '.' clear
  };
  const Case cases[] = {
      {"no outline", {}, false, "####"
                                "####"
                                "####"},
      {"an empty outline", {}, true, "...."
                                     "...."
                                     "...."},
      {"two rectangles", {{1, 0, 3, 1}, {0, 1, 4, 2}}, true, ".##."
                                                             "####"
                                                             "...."},
      {"reaching past the picture", {{-5, 2, 9, 7}}, true, "...."
                                                           "...."
                                                           "####"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> argb;
    // A null pointer means no outline, and everything is opaque; a pointer to an empty list means
    // an outline that encloses nothing, and everything is clear.
    MaskToOutline(argb, picture, c.has_outline ? &c.outline : nullptr);
    ASSERT_EQ(argb.size(), picture.pixels.size()) << c.what;
    for (std::size_t i = 0; i < argb.size(); ++i) {
      // A clear pixel is 0 throughout, with its colour gone as well as its alpha. The string
      // pieces join into one, so character 5 stands for the pixel at 1, 1.
      const std::uint32_t wanted = c.inside[i] == '#' ? kOpaque | picture.pixels[i] : 0;
      EXPECT_EQ(argb[i], wanted) << c.what << ", pixel " << i;
    }
  }
}

TEST(PixelBox, UnionIgnoresEmptyBoxesAndClipKeepsToThePicture) {
  EXPECT_EQ(Union({}, {1, 2, 3, 4}), (PixelRect{1, 2, 3, 4}));
  // The second box is four rows high but has no width. Taken at face value it would stretch the
  // result to 5, 9.
  EXPECT_EQ(Union({1, 2, 3, 4}, {5, 5, 5, 9}), (PixelRect{1, 2, 3, 4}));
  EXPECT_EQ(Union({1, 2, 3, 4}, {0, 3, 2, 6}), (PixelRect{0, 2, 3, 6}));
  EXPECT_EQ(Clipped({-2, -1, 30, 40}, 25, 33), (PixelRect{0, 0, 25, 33}));
  // The box begins right of a picture 25 wide, so nothing is left after clipping, and the result
  // must still count as empty.
  EXPECT_TRUE(Empty(Clipped({26, 0, 30, 5}, 25, 33)));
}

TEST(Scale, DivisionRoundsTowardMinusInfinityAndUp) {
  struct Case {
    int value, divisor, floor, ceil;
  };
  // C++ division truncates toward zero, so negative values need care: -7 / 3 gives -2, which is
  // already the ceiling, while the floor is -3. Exact quotients such as -6 / 3 must not be
  // shifted.
  const Case cases[] = {{7, 2, 3, 4},   {6, 2, 3, 3},    {0, 3, 0, 0},      {-1, 2, -1, 0},
                        {-6, 3, -2, -2}, {-7, 3, -3, -2}, {25, 120, 0, 1}, {-25, 120, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FloorDivide(c.value, c.divisor), c.floor) << c.value << " / " << c.divisor;
    EXPECT_EQ(CeilDivide(c.value, c.divisor), c.ceil) << c.value << " / " << c.divisor;
  }
}

TEST(Scale, CorePixelsPerLayoutPixelAreTheWholeScaleElseTheZoomForItsDensity) {
  struct Case {
    int scale120, core;
  };
  // Scales count in 120ths, and halves go up: 150 is 1.25 and gives 1, 180 is 1.5 and gives 2, 300
  // is 2.5 and gives 3.
  const Case cases[] = {{120, 1}, {240, 2}, {360, 3}, {150, 1}, {180, 2}, {210, 2}, {300, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CorePixelsPerLayoutPixel(c.scale120), c.core) << c.scale120 << "/120";
    EXPECT_EQ(WholeScale(c.scale120), c.scale120 % 120 == 0) << c.scale120 << "/120";
  }
}

TEST(Scale, ExactLayoutLengthsMapOntoWholeDevicePixels) {
  struct Case {
    int device, scale120, layout;
  };
  // At 180, 25 device pixels need at least 17 layout pixels, but 17 make 25.5, so the answer is
  // 18, which make 27. A length of 0 still gives 1, and a scale of 0 returns the length unchanged.
  const Case cases[] = {{25, 120, 25}, {50, 240, 25}, {25, 180, 18}, {50, 150, 40},
                        {33, 150, 28}, {0, 150, 1},   {25, 0, 25}};
  for (const Case& c : cases) {
    const int layout = ExactLayoutLength(c.device, c.scale120);
    EXPECT_EQ(layout, c.layout) << c.device << " at " << c.scale120 << "/120";
    // The two special cases are left out: the 1 returned for length 0 at 150 is 1.25 device
    // pixels, not a whole number.
    if (c.scale120 > 0 && c.device > 0) {
      EXPECT_EQ(layout * c.scale120 % kScaleDenominator, 0) << "a whole device length";
      EXPECT_GE(DeviceLength(layout, c.scale120), c.device) << "covers the picture";
    }
  }
  EXPECT_EQ(DeviceLength(17, 180), 26);  // 25.5 rounds up
  EXPECT_EQ(DeviceLength(28, 150), 35);
}

// The numbers cannot be passed straight through: right and middle change order, and the results 1,
// 2 and 4 are separate bits. Other buttons give 0.
TEST(CoreButton, NumbersTheButtonsAsTheCoreDoes) {
  EXPECT_EQ(CoreButton(1), 1);  // left
  EXPECT_EQ(CoreButton(3), 2);  // right
  EXPECT_EQ(CoreButton(2), 4);  // middle
  for (unsigned other : {0u, 4u, 5u, 8u, 9u}) EXPECT_EQ(CoreButton(other), 0) << other;
}

}  // namespace
}  // namespace tavrik
