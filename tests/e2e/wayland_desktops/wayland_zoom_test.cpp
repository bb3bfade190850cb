// The Wayland back-end's zoom as a person sees it on a dense output: each pixel of the watch an
// n x n block of device pixels, n the zoom for the output's density (96 dpi times its scale),
// exactly the golden picture's blocks in the compositor's own screenshot at the output's native
// resolution, at the saved place; the place saved after a drag still in layout pixels times 15;
// the tip still legible; and zoomed again when the scale changes under it. Each case starts a
// compositor of its own.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/compositor.h"
#include "driver/files.h"
#include "driver/patch_window.h"
#include "driver/process.h"
#include "driver/wait.h"
#include "driver/x_session.h"
#include "golden_picture.h"
#include "watch_expectations.h"
#include "wayland_desktops/wayland_stage.h"

namespace e2e {
namespace {


struct ScaleCase {
  CompositorKind compositor;
  double scale;
  int block;  // device pixels a side for each of the watch's pixels
  // Where the scale changes under the running watch: the one it starts at, and the block there.
  double from = 0;
  int from_block = 0;
};

std::string CaseName(const ::testing::TestParamInfo<ScaleCase>& info) {
  std::ostringstream name;
  name << CompositorName(info.param.compositor) << "_";
  if (info.param.from > 0) name << std::lround(info.param.from * 100) << "_to_";
  name << std::lround(info.param.scale * 100);
  return name.str();
}

class WaylandZoomTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  void SetUp() override {
    const double start = GetParam().from > 0 ? GetParam().from : GetParam().scale;
    if (GetParam().compositor == CompositorKind::kKWin) {
      for (const double scale : {start, GetParam().scale}) {
        if (const std::string limit = KWinScaleLimit(scale); !limit.empty()) {
          RecordProperty("limit", limit);
          GTEST_SKIP() << limit;
        }
      }
    }
    try {
      if (GetParam().compositor == CompositorKind::kKWin) {
        compositor_ = StartKWin({.scale = start});
      } else {
        compositor_ = Compositor::Start(GetParam().compositor);
        if (start != 1) compositor_->SetScale(start);
      }
    } catch (const CompositorUnavailable& e) {
      GTEST_SKIP() << CompositorName(GetParam().compositor) << " cannot start here: " << e.what();
    }
    scale_ = start;
    x_ = std::make_unique<XSession>(compositor_->x_display());
    patch_ = std::make_unique<PatchWindow>(*x_, kPatch, kPatchColour);
    for (const char* built : {TAVRIK_EXECUTABLE, TAVRIK_WAYLAND_EXECUTABLE}) {
      const std::filesystem::path from = built;
      std::filesystem::copy_file(from, folder_.path() / from.filename());
    }
    PointerAway();
    ASSERT_TRUE(WaitUntil([&] {
      const Screenshot shot = compositor_->Capture();
      return shot.At(Device(kWatchX), Device(kWatchY)) == kPatchColour;
    })) << "no patch on an output of scale "
        << scale_;
  }
  void TearDown() override {
    tavrik_.Stop();
    if (HasFailure()) {
      std::cerr << "the watch said: " << ReadFile(folder_.path() / "tavrik.log").value_or("")
                << "\n";
    }
    patch_.reset();
    x_.reset();
    compositor_.reset();
  }

  // Layout pixels to the screenshot's device pixels.
  int Device(int layout) const { return static_cast<int>(std::floor(layout * scale_ + 0.5)); }
  // The golden picture's blocks at the watch's place, or what differs.
  std::vector<std::string> GoldenDifferences(const golden::GoldenPicture& picture, int block) {
    const Screenshot shot = compositor_->Capture();
    const Rect watch{Device(kWatchX), Device(kWatchY), kWatchWidth * block, kWatchHeight * block};
    std::vector<std::string> differences =
        golden::Differences(picture, shot.Crop(watch), watch.width, block);
    if (differences.empty()) return differences;
    differences.push_back("in a " + std::to_string(shot.width) + " x " +
                          std::to_string(shot.height) + " screenshot");
    // Where it shows instead, if nearby: a place off by a device pixel is told as such.
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const Rect near{watch.x + dx, watch.y + dy, watch.width, watch.height};
        if (golden::Differences(picture, shot.Crop(near), near.width, block).empty()) {
          differences.push_back("shown at " + std::to_string(near.x) + ", " +
                                std::to_string(near.y) + " instead");
        }
      }
    }
    return differences;
  }
  std::optional<std::string> Ini(const std::string& key) {
    return IniValue(ReadFile(folder_.path() / "Tavrik.ini"), key);
  }
  // Some picture of the watch at that layout place, in blocks of that size: its outline's
  // edges drawn, the window beneath at its corners.
  bool WatchAt(int block, int x, int y) {
    const Screenshot shot = compositor_->Capture();
    const auto at = [&](int column, int row) {
      return shot.At(Device(x) + column * block + block / 2, Device(y) + row * block + block / 2);
    };
    return at(8, 1) != kPatchColour && at(1, 15) != kPatchColour && at(0, 0) == kPatchColour &&
           at(24, 32) == kPatchColour;
  }
  // The tip's box: its one-pixel black frame around the pale yellow, found in that area.
  static std::optional<Rect> TipBox(const Screenshot& shot, const Rect& area) {
    constexpr std::uint32_t kTipYellow = 0xFFFFE1;
    int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
    for (int y = area.y; y < std::min(area.y + area.height, shot.height); ++y) {
      for (int x = area.x; x < std::min(area.x + area.width, shot.width); ++x) {
        if (shot.At(x, y) != kTipYellow) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    if (right - left < 40 || bottom - top < 8) return std::nullopt;
    return Rect{left - 1, top - 1, right - left + 3, bottom - top + 3};
  }
  void PointerAway() { compositor_->MovePointer(2, Compositor::kHeight - 4); }
  // The pointer at a place in layout pixels. sway's virtual pointer spans its output's layout
  // as if it were kWidth x kHeight, which at scale s it is in device pixels.
  void PointerTo(int x, int y) {
    const int across = GetParam().compositor == CompositorKind::kSway ? Device(1) : 1;
    compositor_->MovePointer(x * across, y * across);
  }
  void StartWatch(const std::string& faketime) {
    WriteFile(folder_.path() / "Tavrik.ini", kPlace);
    auto environment = compositor_->WaylandClientEnvironment();
    environment.insert({{"TZ", "UTC"},
                        {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                        {"FAKETIME", faketime},
                        {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                        {"DISPLAY", ""}});
    tavrik_.Start({{(folder_.path() / "tavrik").string(), "--backend=wayland"},
                   environment,
                   folder_.path().string(),
                   (folder_.path() / "tavrik.log").string()});
  }

  std::unique_ptr<Compositor> compositor_;
  double scale_ = 1;  // the output's now
  std::unique_ptr<XSession> x_;
  std::unique_ptr<PatchWindow> patch_;
  TempFolder folder_;
  ChildProcess tavrik_;
};

TEST_P(WaylandZoomTest, EveryPixelAWholeBlockOfDevicePixelsAtTheSavedPlace) {
  const GoldenWatch golden = GoldenWatchIn(0);
  StartWatch(golden.fake_time);
  const int block = GetParam().block;
  std::vector<std::string> differences;
  EXPECT_TRUE(WaitUntil(
      [&] {
        differences = GoldenDifferences(golden.picture, block);
        return differences.empty();
      },
      30s))
      << golden::Text(differences);
  const Rect watch{Device(kWatchX), Device(kWatchY), kWatchWidth * block, kWatchHeight * block};
  // Outside the outline, and in a block's width around the watch, the window beneath shows.
  const Screenshot shot = compositor_->Capture();
  const std::set<Pixel> inside = PixelsOf(Outline());
  int wrong = 0;
  for (int y = -block; y < watch.height + block; ++y) {
    for (int x = -block; x < watch.width + block; ++x) {
      const bool in_outline = x >= 0 && y >= 0 && inside.contains({x / block, y / block});
      if (in_outline || shot.At(watch.x + x, watch.y + y) == kPatchColour) continue;
      if (++wrong <= 5) ADD_FAILURE() << "not the window beneath at " << x << ", " << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(WaylandZoomTest, DragSavesThePlaceInLayoutPixelsTimesFifteen) {
  StartWatch("@2004-05-06 10:10:15");
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(GetParam().block, kWatchX, kWatchY); }));
  // The pointer in layout pixels, on the face whatever the zoom.
  PointerTo(kWatchX + 8, kWatchY + 12);
  compositor_->PressButton(1);
  for (int step = 1; step <= 10; ++step) {
    PointerTo(kWatchX + 8 + 9 * step, kWatchY + 12 + 5 * step);
  }
  compositor_->ReleaseButton(1);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return Ini("X") == "4350" && Ini("Y") == "2745"; }))
      << "saved " << Ini("X").value_or("-") << ", " << Ini("Y").value_or("-");
  EXPECT_TRUE(WaitUntil([&] { return WatchAt(GetParam().block, kWatchX + 90, kWatchY + 50); }));
}

TEST_P(WaylandZoomTest, TipReadsTheDateAndTime) {
  StartWatch("@2004-05-06 10:10:15");
  ASSERT_TRUE(WaitUntil([&] { return WatchAt(GetParam().block, kWatchX, kWatchY); }));
  PointerTo(kWatchX + 8, kWatchY + 12);
  PointerTo(kWatchX + 9, kWatchY + 13);
  const int below = Device(kWatchY + 20);
  std::string text;
  EXPECT_TRUE(WaitUntil([&] {
    const Screenshot shot = compositor_->Capture();
    const std::optional<Rect> tip = TipBox(shot, {0, below, shot.width, Device(120)});
    if (!tip) return false;
    text = ReadTipText(shot.Crop(*tip), *tip);
    return IsTipText(text) && text.rfind("2004/05/06 10:1", 0) == 0;
  })) << "read \""
      << text << "\"";
}

// The same watch after the scale changed under it: GTK's whole scale to an exact fractional
// one, one fractional zoom to another, and back to a whole one. KWin's virtual output keeps its
// mode when its scale changes, so each change gives it a whole layout size: from 1 to 1.75 it
// would be 731.4 pixels wide, and KWin then draws the whole output a little blurred.
class WaylandRezoomTest : public WaylandZoomTest {};

TEST_P(WaylandRezoomTest, ZoomsAgainWhenTheScaleChanges) {
  const GoldenWatch golden = GoldenWatchIn(0);
  StartWatch(golden.fake_time);
  std::vector<std::string> differences;
  ASSERT_TRUE(WaitUntil(
      [&] {
        differences = GoldenDifferences(golden.picture, GetParam().from_block);
        return differences.empty();
      },
      30s))
      << "before the change: " << golden::Text(differences);
  compositor_->SetScale(GetParam().scale);
  scale_ = GetParam().scale;
  EXPECT_TRUE(WaitUntil(
      [&] {
        differences = GoldenDifferences(golden.picture, GetParam().block);
        return differences.empty();
      },
      30s))
      << golden::Text(differences);
  EXPECT_EQ(Ini("X"), "3000") << "a change of scale moved the watch";
  EXPECT_EQ(Ini("Y"), "1995") << "a change of scale moved the watch";
}

INSTANTIATE_TEST_SUITE_P(, WaylandRezoomTest,
                         ::testing::Values(ScaleCase{CompositorKind::kSway, 2, 2, 1, 1},
                                           ScaleCase{CompositorKind::kKWin, 1.25, 1, 2, 2},
                                           ScaleCase{CompositorKind::kKWin, 1.25, 1, 1.5, 2},
                                           ScaleCase{CompositorKind::kKWin, 2, 2, 1.25, 1}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(, WaylandZoomTest,
                         ::testing::Values(ScaleCase{CompositorKind::kSway, 2, 2},
                                           ScaleCase{CompositorKind::kKWin, 2, 2},
                                           ScaleCase{CompositorKind::kKWin, 1.25, 1},
                                           ScaleCase{CompositorKind::kKWin, 1.5, 2},
                                           ScaleCase{CompositorKind::kKWin, 1.75, 2}),
                         CaseName);

}  // namespace
}  // namespace e2e
