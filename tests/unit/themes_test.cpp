#include "skin/themes.h"

#include <gtest/gtest.h>

#include <limits>

#include "assets/face_pictures.h"
#include "clock/form1.h"
#include "menu/frm_menu.h"
#include "tests/unit/fake_platform.h"

namespace tavrik {
namespace {

constexpr std::uint32_t kRed = 0x0000FF;  // colour values: red in the low byte
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPink = 0xFF80FF;
constexpr std::uint32_t kAzure = 0xFF8000;
constexpr std::uint32_t kBlack = 0;

TEST(RgbTest, PacksRedLowestAndBlueHighest) {
  EXPECT_EQ(Rgb(1, 2, 3), 0x030201u);
  EXPECT_EQ(Rgb(255, 128, 255), kPink);
}

struct ThemeCase {
  double index;
  int picture;
  std::uint32_t second, hour, minute;
};

class ApplyThemeTest : public ::testing::TestWithParam<ThemeCase> {
 protected:
  void SetUp() override {
    // Colours that no theme uses, so every line must be overwritten.
    form.Line1.BorderColor = form.Line2.BorderColor = form.Line3.BorderColor = 0x123456;
  }
  testing::FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};
};

TEST_P(ApplyThemeTest, SetsHandColoursAndFacePicture) {
  const ThemeCase c = GetParam();
  ApplyTheme(form, c.index);
  EXPECT_EQ(form.Line1.BorderColor, c.second);
  EXPECT_EQ(form.Line2.BorderColor, c.hour);
  EXPECT_EQ(form.Line3.BorderColor, c.minute);
  EXPECT_EQ(form.Picture(), &FacePicture(c.picture));
}

INSTANTIATE_TEST_SUITE_P(
    Indices, ApplyThemeTest,
    ::testing::Values(
        ThemeCase{0, 0, kRed, kWhite, kWhite}, ThemeCase{1, 1, kBlue, kPink, kPink},
        ThemeCase{2, 2, kRed, kAzure, kAzure}, ThemeCase{3, 3, kRed, kBlack, kBlack},
        ThemeCase{2.0, 2, kRed, kAzure, kAzure}, ThemeCase{-0.0, 0, kRed, kWhite, kWhite},
        ThemeCase{1.5, 0, kBlack, kBlack, kBlack}, ThemeCase{7, 0, kBlack, kBlack, kBlack},
        ThemeCase{-1, 0, kBlack, kBlack, kBlack}, ThemeCase{4, 0, kBlack, kBlack, kBlack},
        ThemeCase{std::numeric_limits<double>::quiet_NaN(), 0, kBlack, kBlack, kBlack}));

TEST_F(ApplyThemeTest, HandsAreColouredBeforeThePictureIsShown) {
  // A second hand lying across the face: the repaint that the new picture causes must
  // already show it in the new colour.
  form.Line1 = {180, 240, 300, 240, form.Line1.BorderColor};
  ApplyTheme(form, 1);
  ASSERT_EQ(platform.pictures_shown, 1);
  EXPECT_EQ(platform.picture.At(16, 16), 0x0000FFu);  // blue as a 0x00RRGGBB pixel
  EXPECT_EQ(platform.picture.At(10, 16), 0xD9FFFFu);  // the pale cyan face
}

TEST_F(ApplyThemeTest, ReapplyingTheSameThemeChangesNothing) {
  ApplyTheme(form, 2);
  const PixelImage first = platform.picture;
  const LineShape line1 = form.Line1, line2 = form.Line2, line3 = form.Line3;
  ApplyTheme(form, 2);
  EXPECT_EQ(platform.picture, first);
  EXPECT_EQ(form.Line1, line1);
  EXPECT_EQ(form.Line2, line2);
  EXPECT_EQ(form.Line3, line3);
}

TEST_F(ApplyThemeTest, SetRgnPictureShowsTheHeldPicture) {
  for (int index = 0; index < kFacePictureCount; ++index) {
    SetRgnPicture(index, form);
    EXPECT_EQ(form.Picture(), &FacePicture(index));
  }
}

}  // namespace
}  // namespace tavrik
