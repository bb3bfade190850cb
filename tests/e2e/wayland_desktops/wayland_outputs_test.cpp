// The native watch on two outputs: where it starts, and how it keeps on the screen when the
// second output's mode or scale changes or the output goes, and comes back after. Each
// compositor starts once, with its two outputs, for all the cases.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Two outputs side by side, the primary at (0, 0) and a second one right of it: on a sway
// nested in another, whose outputs can be unplugged, an 800 x 600 one made while it runs; on
// KWin a second virtual one of the same size as the first.
class OutputsTest : public WaylandWatchTest {
 protected:
  std::unique_ptr<Compositor> StartCompositor() override {
    if (GetParam() == CompositorKind::kKWin) return StartKWin(KWinOptions{.outputs = 2});
    auto sway = StartNestedSway();
    if (!SwayCommand(*sway, {"create_output"}) ||
        !SwayCommand(*sway, {"output WL-2 mode 800x600 position 1280 0"})) {
      throw std::runtime_error("sway made no second output");
    }
    return sway;
  }
  void SetUp() override {
    WaylandWatchTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(WaitUntil([&] { return Capture().width == Second().x + Second().width; }))
        << "the screen does not span both outputs";
  }

  Rect Second() const {
    return GetParam() == CompositorKind::kKWin ? Rect{1280, 0, 1280, 800} : Rect{1280, 0, 800, 600};
  }
  // Whether the screen shows exactly the watch's pixels at that place in layout pixels. With
  // an output at scale 2 the screenshot has two device pixels to a layout pixel everywhere,
  // and the watch on a scale 1 output is shown in 2 x 2 blocks.
  bool GoldenAt(const GoldenWatch& golden, int x, int y) {
    const Screenshot shot = Capture();
    const int f = std::max(1, shot.height / Compositor::kHeight);
    const Rect box{f * x, f * y, f * kWatchWidth, f * kWatchHeight};
    if (shot.width < box.x + box.width || shot.height < box.y + box.height) return false;
    last_differences_ = golden::Differences(golden.picture, shot.Crop(box), box.width, f);
    return last_differences_.empty();
  }
  // The golden's time standing still, so a picture taken later than ten seconds in shows it.
  static std::string Frozen(const GoldenWatch& golden) {
    return golden.fake_time.substr(1, golden.fake_time.rfind(' ') - 1);
  }

  // A setting of KWin's outputs, as the display settings make it ("output.2.disable").
  bool KScreen(const std::string& setting) {
    auto environment = compositor().WaylandClientEnvironment();
    // Nothing of the test's own session: kscreen-doctor talks to KWin alone.
    environment.insert({{"QT_QPA_PLATFORM", "wayland"},
                        {"HOME", folder_.path().string()},
                        {"DBUS_SESSION_BUS_ADDRESS", ""}});
    ChildProcess doctor({{"/usr/bin/kscreen-doctor", setting}, environment, "", ""});
    int status = -1;
    return doctor.WaitForExit(status, 30000) && status == 0;
  }
  // sway's new output, unplugged before: named afresh, it is put where the old one was.
  bool SwayPlugsTheSecondOutputBack() {
    const auto outputs = folder_.path() / "outputs.json";
    if (!Sway("create_output") || !SwayCommand(compositor(), {"-t", "get_outputs"}, outputs)) {
      return false;
    }
    // Its list in JSON, "name": "WL-n" for each output.
    const std::string listed = ReadFile(outputs).value_or("");
    const std::string key = "\"name\": \"";
    for (std::size_t at = listed.find(key + "WL-"); at != std::string::npos;
         at = listed.find(key + "WL-", at + 1)) {
      const std::size_t start = at + key.size();
      const std::string name = listed.substr(start, listed.find('"', start) - start);
      if (name != "WL-1") return Sway("output " + name + " mode 800x600 position 1280 0");
    }
    return false;
  }

  // The watch saved near the second output's far corner: the change leaves it off every
  // output, it goes flush into the primary's right edge at the same height, and back to its
  // place when the change is undone. The settings file is never written.
  void ExpectMovedOntoThePrimaryAndBack(const std::function<bool()>& change,
                                        const std::function<bool()>& undo) {
    const GoldenWatch golden = GoldenWatchIn(0);
    const int x = Second().x + 700, y = 500;
    const std::string ini = "[LOCATION]\r\nX=" + TwipsText(x) + "\r\nY=" + TwipsText(y) + "\r\n";
    StartWatch(ini, Frozen(golden));
    ASSERT_TRUE(WaitUntil([&] { return GoldenAt(golden, x, y); }, 60s))
        << "not at its place on the second output\n"
        << golden::Text(last_differences_);
    ASSERT_TRUE(change());
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, 1280 - kWatchWidth, y); }))
        << "not flush with the primary's right edge\n"
        << golden::Text(last_differences_);
    EXPECT_TRUE(undo());
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, x, y); }))
        << "not back at its place\n"
        << golden::Text(last_differences_);
    EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini);
  }

  std::vector<std::string> last_differences_;  // of the last GoldenAt, for failure messages
};

// Where a new watch starts, the file never written.
TEST_P(OutputsTest, StartsAtItsPlaceOnTheSecondOutputOrOnThePrimaryWhenItLiesOnNone) {
  const GoldenWatch golden = GoldenWatchIn(0);
  const struct {
    const char* what;
    int saved_x, saved_y;
    int x, y;
  } cases[] = {
      {"100 pixels into the second output", 1380, kWatchY, 1380, kWatchY},
      {"below both outputs, flush into the primary's corner", 1400, 790, 1280 - kWatchWidth,
       800 - kWatchHeight},
  };
  for (const auto& c : cases) {
    const std::string ini =
        "[LOCATION]\r\nX=" + TwipsText(c.saved_x) + "\r\nY=" + TwipsText(c.saved_y) + "\r\n";
    StartWatch(ini, Frozen(golden));
    EXPECT_TRUE(WaitUntil([&] { return GoldenAt(golden, c.x, c.y); }, 60s))
        << c.what << "\n"
        << golden::Text(last_differences_);
    tavrik_.Stop();
    EXPECT_EQ(ReadFile(folder_.path() / "Tavrik.ini"), ini) << c.what;
  }
}

// A smaller mode for the second output, as a person picks another resolution.
TEST_P(OutputsTest, SmallerModeBringsTheWatchOntoTheScreenAndTheOldModeBringsItBack) {
  if (GetParam() == CompositorKind::kKWin) {
    GTEST_SKIP() << "KWin's virtual outputs have a single mode each (1280 x 800), which "
                    "kscreen-doctor cannot change";
  }
  ExpectMovedOntoThePrimaryAndBack([&] { return Sway("output WL-2 mode 640x480"); },
                                   [&] { return Sway("output WL-2 mode 800x600"); });
}

// Scale 2 for the second output, which halves its size in the layout: the watch saved near
// its far corner is off it, as after a smaller mode.
TEST_P(OutputsTest, LargerScaleOfItsOutputBringsTheWatchOntoTheScreenAndScaleOneBringsItBack) {
  if (GetParam() == CompositorKind::kSway) {
    GTEST_SKIP() << "grim draws the scale 1 output smoothed into its scale 2 picture of both "
                    "outputs, so no screenshot of sway shows the watch's pixels exactly there";
  }
  const auto scale = [&](int factor) {
    return GetParam() == CompositorKind::kKWin
               ? KScreen("output.2.scale." + std::to_string(factor))
               : Sway("output WL-2 scale " + std::to_string(factor));
  };
  ExpectMovedOntoThePrimaryAndBack([&] { return scale(2); }, [&] { return scale(1); });
}

// The second output taken away, as a monitor unplugged or switched off: the compositor closes
// the watch's surface there.
TEST_P(OutputsTest, GoneOutputBringsTheWatchOntoTheOtherAndItsReturnBringsItBack) {
  if (GetParam() == CompositorKind::kKWin) {
    ExpectMovedOntoThePrimaryAndBack([&] { return KScreen("output.2.disable"); },
                                     [&] { return KScreen("output.2.enable"); });
  } else {
    ExpectMovedOntoThePrimaryAndBack([&] { return compositor().UnplugOutput("WL-2"); },
                                     [&] { return SwayPlugsTheSecondOutputBack(); });
  }
}

TAVRIK_TEST_ON_LAYER_SHELL(OutputsTest);

}  // namespace
}  // namespace e2e
