// The zoom rule, and the watch at a zoom: its size, shape, picture and positions in twips.
#include "skin/zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clock/form1.h"
#include "menu/frm_menu.h"
#include "menu/menu_commands.h"
#include "tests/unit/fake_platform.h"

namespace tavrik {
namespace {

using testing::FakePlatform;

struct DensityCase {
  double dpi;
  int zoom;
};

class ZoomForDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(ZoomForDensityTest, IsTheNearestWholeMultipleOf96) {
  EXPECT_EQ(ZoomForDensity(GetParam().dpi), GetParam().zoom) << GetParam().dpi << " dpi";
}

INSTANTIATE_TEST_SUITE_P(Densities, ZoomForDensityTest,
                         ::testing::Values(DensityCase{96, 1}, DensityCase{120, 1},
                                           DensityCase{143.9, 1}, DensityCase{144, 2},
                                           DensityCase{168, 2}, DensityCase{192, 2},
                                           DensityCase{239, 2}, DensityCase{240, 3},
                                           DensityCase{288, 3}, DensityCase{336, 4},
                                           DensityCase{72, 1}, DensityCase{1, 1}, DensityCase{0, 1},
                                           DensityCase{-192, 1},
                                           DensityCase{std::numeric_limits<double>::quiet_NaN(), 1},
                                           DensityCase{std::numeric_limits<double>::infinity(), 8},
                                           DensityCase{100000, 8}));

struct SettingCase {
  std::string text;
  std::optional<int> zoom;
};

class ZoomSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ZoomSettingTest, OnlyTheDigits1To8NameAZoom) {
  EXPECT_EQ(ZoomSetting(GetParam().text), GetParam().zoom) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ZoomSettingTest,
    ::testing::Values(SettingCase{"1", 1}, SettingCase{"3", 3}, SettingCase{"8", 8},
                      SettingCase{"", std::nullopt}, SettingCase{"0", std::nullopt},
                      SettingCase{"9", std::nullopt}, SettingCase{"10", std::nullopt},
                      SettingCase{"-2", std::nullopt}, SettingCase{"+2", std::nullopt},
                      SettingCase{"2.0", std::nullopt}, SettingCase{"2abc", std::nullopt},
                      SettingCase{"two", std::nullopt}, SettingCase{"1e999", std::nullopt},
                      SettingCase{"4294967298", std::nullopt}));

TEST(WatchZoom, ASettingWinsOverTheDensity) {
  EXPECT_EQ(WatchZoom(std::nullopt, 192), 2);
  EXPECT_EQ(WatchZoom(3, 96), 3);
  EXPECT_EQ(WatchZoom(1, 288), 1);
}

TEST(Zoomed, RepeatsEachPixelOfTheIconAsABlock) {
  const IconImage icon{1, 2, {0xFF0000, 0x00FF00}, {false, true}};
  const IconImage doubled = Zoomed(icon, 2);
  EXPECT_EQ(doubled.pixels, (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000,
                                                        0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}));
  EXPECT_EQ(doubled.transparent,
            (std::vector<bool>{false, false, false, false, true, true, true, true}));
}

// The cells the watch covers at zoom 1, as (column, row).
std::set<std::pair<int, int>> OutlineCells() {
  RgnTable table{};
  InitRgnTable(table);
  std::set<std::pair<int, int>> cells;
  for (const PixelRect& r : OutlineRects(table[0])) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) cells.insert({x, y});
    }
  }
  return cells;
}

struct Started {
  FakePlatform platform;
  frmMenu menu;
  Form1 form{platform, menu};

  Started(double dpi, const std::string& ini) {
    platform.dpi = dpi;
    platform.twips_per_pixel = 1440 / dpi;
    if (!ini.empty()) {
      platform.ini_text = ini;
      platform.ini_exists = true;
    }
    form.Load();
  }
  PixelSize WindowSize() const {
    return {platform.window.right - platform.window.left,
            platform.window.bottom - platform.window.top};
  }
  std::vector<PixelRect> Shape() const {
    return ParseRegionData(platform.applied_region).value_or(std::vector<PixelRect>{});
  }
};

struct StartCase {
  double dpi;
  std::string ini;
  int zoom;
  PixelPoint centred;  // on the fake's 1920 x 1080 screen
};

class ZoomedStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ZoomedStart, WindowShapeAndPictureAreTheWatchScaledByTheZoom) {
  const StartCase& c = GetParam();
  Started s(c.dpi, c.ini);
  const int n = c.zoom;
  EXPECT_EQ(s.WindowSize().width, 25 * n);
  EXPECT_EQ(s.WindowSize().height, 33 * n);
  EXPECT_FLOAT_EQ(s.form.Width(), static_cast<float>(25 * n * 1440 / c.dpi));
  EXPECT_FLOAT_EQ(s.form.Height(), static_cast<float>(33 * n * 1440 / c.dpi));
  // The picture is composed at the watch's own size and shown at the zoom.
  EXPECT_EQ(s.platform.picture.width, 25);
  EXPECT_EQ(s.platform.picture.height, 33);
  EXPECT_EQ(s.platform.picture_factor, n);
  // Each cell of the outline is an n x n block of the shape, and nothing else is.
  const std::vector<PixelRect> shape = s.Shape();
  ASSERT_EQ(shape.size(), 15u);
  int area = 0;
  for (const PixelRect& r : shape) {
    area += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(r.left % n + r.top % n + r.right % n + r.bottom % n, 0);
  }
  EXPECT_EQ(area, 449 * n * n);
  for (const auto& [x, y] : OutlineCells()) {
    EXPECT_TRUE(OutlineContains(shape, x * n, y * n) &&
                OutlineContains(shape, x * n + n - 1, y * n + n - 1))
        << x << "," << y;
  }
  EXPECT_EQ(s.platform.moves.back(), c.centred);
  EXPECT_TRUE(s.platform.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    DensitiesAndSettings, ZoomedStart,
    ::testing::Values(StartCase{96, "", 1, {947, 523}}, StartCase{144, "", 2, {935, 507}},
                      StartCase{192, "", 2, {935, 507}}, StartCase{288, "", 3, {922, 490}},
                      StartCase{96, "[WATCH]\r\nZOOM=3\r\n", 3, {922, 490}},
                      StartCase{192, "[WATCH]\r\nZOOM=1\r\n", 1, {947, 523}},
                      StartCase{192, "[WATCH]\r\nZOOM=9\r\n", 2, {935, 507}},
                      StartCase{144, "[WATCH]\r\nZOOM= 4 \r\n", 4, {910, 474}}));

TEST(ZoomedStart, ClampsUseTheZoomedSize) {
  // 99999 twips is far right of the 1920-pixel screen: flush with its edge at 75 pixels wide.
  Started s(96, "[WATCH]\r\nZOOM=3\r\n[LOCATION]\r\nX=99999\r\nY=99999\r\n");
  EXPECT_EQ(s.platform.moves.back(), (PixelPoint{1920 - 75, 1080 - 99}));
}

TEST(ZoomedWatch, FollowParksByTheZoomedWidth) {
  Started s(96, "[WATCH]\r\nZOOM=2\r\n");
  s.platform.foreground = 7;
  s.platform.rects[7] = {100, 50, 740, 530};
  s.form.Act();
  // (640 x 15 - 750) / 2 = 4425 twips past the window's left edge at 1500: 395 pixels.
  EXPECT_EQ(s.platform.moves.back(), (PixelPoint{395, 46}));
}

TEST(ZoomedWatch, DropIsSavedInTwipsOfTheDisplay) {
  Started s(192, "");
  s.platform.drop_at = {601, 33};
  s.form.OnMouseDown(1);
  EXPECT_EQ(s.platform.writes, (std::vector<std::string>{"LOCATION/X=4507.5", "LOCATION/Y=247.5"}));
}

TEST(ZoomedWatch, ADensityChangeRezoomsInPlaceUnlessTheSettingHoldsIt) {
  Started s(96, "[LOCATION]\r\nX=1500\r\nY=3000\r\n");
  s.platform.dpi = 192;  // dragged onto a denser monitor; the twips per pixel are the system's
  s.form.OnDisplayChange();
  EXPECT_EQ(s.platform.window, (PixelRect{100, 200, 150, 266}));
  EXPECT_EQ(s.platform.picture_factor, 2);
  EXPECT_EQ(s.Shape().front(), (PixelRect{16, 2, 34, 12}));
  EXPECT_TRUE(s.platform.writes.empty());

  Started held(96, "[WATCH]\r\nZOOM=1\r\n");
  const int pictures = held.platform.pictures_shown;
  held.platform.dpi = 192;
  held.form.OnDisplayChange();
  EXPECT_EQ(held.WindowSize().width, 25);
  EXPECT_EQ(held.platform.pictures_shown, pictures);
}

TEST(ZoomedWatch, NewTwipsPerPixelKeepTheHandsOnTheirPixels) {
  Started s(96, "");
  s.form.OnTimer();  // the hands drawn
  const PixelImage before = s.platform.picture;
  s.platform.dpi = 192;  // the desktop's scale setting, which also sets the twips per pixel
  s.platform.twips_per_pixel = 7.5;
  s.form.OnDisplayChange();
  EXPECT_EQ(s.platform.picture, before);
  EXPECT_EQ(s.platform.picture_factor, 2);
  EXPECT_EQ(s.WindowSize().width, 50);
  EXPECT_FLOAT_EQ(s.form.Width(), 375);
}

// Two monitors side by side: 96 dpi left of x = 1000, 192 dpi from there on.
class TwoDensityPlatform : public FakePlatform {
 public:
  double ClockWindowDpi() override { return window.left >= 1000 ? 192 : 96; }
};

TEST(ZoomedWatch, PlacedOnADenserMonitorAtStartItTakesThatMonitorsZoom) {
  TwoDensityPlatform platform;
  platform.ini_text = "[LOCATION]\r\nX=18000\r\nY=1500\r\n";
  platform.ini_exists = true;
  frmMenu menu;
  Form1 form{platform, menu};
  form.Load();
  EXPECT_EQ(platform.window, (PixelRect{1200, 100, 1250, 166}));
  EXPECT_EQ(platform.picture_factor, 2);
  EXPECT_TRUE(platform.shown_topmost);
}

TEST(ZoomedWatch, AboutBoxIconGrowsByWholePixelsWithTheDensity) {
  for (const auto& [dpi, size] : {std::pair{96.0, 32}, {144.0, 64}, {192.0, 64}, {288.0, 96}}) {
    Started s(dpi, "[WATCH]\r\nZOOM=1\r\n");  // the setting sizes the watch, not the box
    s.platform.popup_choices = {frmMenu::kVer};
    s.form.OnMouseDown(2);
    ASSERT_EQ(s.platform.abouts.size(), 1u);
    const IconImage& icon = *s.platform.abouts[0].icon;
    EXPECT_EQ(icon.width, size) << dpi;
    EXPECT_EQ(icon.height, size) << dpi;
  }
}

}  // namespace
}  // namespace tavrik
