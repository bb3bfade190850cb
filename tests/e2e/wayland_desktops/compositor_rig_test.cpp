// The Wayland rigs themselves: what a screenshot shows and where the pointer lands agree with
// where an X client's window really is, on each compositor.
#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <X11/Xlib.h>

#include "driver/patch_window.h"
#include "driver/wait.h"
#include "driver/x_session.h"

namespace e2e {
namespace {

// In the unscaled cases the patch covers x 300 to 363 and y 200 to 247, so (364, 248) is the first
// pixel diagonally past its far corner.
constexpr Rect kPatch{300, 200, 64, 48};
constexpr std::uint32_t kPatchColour = 0xC03020;

class CompositorRigTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    // A skip in the base SetUp returns only from that function; without this check the X session
    // would still be opened on the skipped case's compositor.
    if (IsSkipped()) return;
    x_ = std::make_unique<XSession>(compositor().x_display());
  }
  std::unique_ptr<XSession> x_;
};

TEST_P(CompositorRigTest, ScreenshotShowsAnXWindowWhereItIs) {
  PatchWindow patch(*x_, kPatch, kPatchColour);
  // Two opposite corners in the patch's colour, with other colours at (299, 200) and (364, 248),
  // pin its place: one pixel off either way fails. The size is compared first, so pixels are read
  // only from a full-sized capture.
  ASSERT_TRUE(WaitUntil([&] {
    const Screenshot shot = compositor().Capture();
    return shot.width == Compositor::kWidth && shot.height == Compositor::kHeight &&
           shot.At(kPatch.x, kPatch.y) == kPatchColour &&
           shot.At(kPatch.x + kPatch.width - 1, kPatch.y + kPatch.height - 1) == kPatchColour &&
           shot.At(kPatch.x - 1, kPatch.y) != kPatchColour &&
           shot.At(kPatch.x + kPatch.width, kPatch.y + kPatch.height) != kPatchColour;
  })) << "the patch is not where it asked to be on the screenshot";
}

TEST_P(CompositorRigTest, PointerMovesPressesAndReleasesWhereTheScreenShowsIt) {
  PatchWindow patch(*x_, kPatch, kPatchColour);
  // The patch must be on the screen before the pointer moves, or the motion could miss it.
  WaitUntil([&] { return compositor().Capture().At(kPatch.x, kPatch.y) == kPatchColour; });
  compositor().MovePointer(kPatch.x + 10, kPatch.y + 7);
  const auto motion = patch.Next(MotionNotify);
  ASSERT_TRUE(motion);
  EXPECT_EQ(motion->xmotion.x_root, kPatch.x + 10);
  EXPECT_EQ(motion->xmotion.y_root, kPatch.y + 7);
  for (unsigned int button : {1u, 3u}) {
    compositor().PressButton(button);
    const auto press = patch.Next(ButtonPress);
    ASSERT_TRUE(press) << "no press of button " << button;
    EXPECT_EQ(press->xbutton.button, button);
    // Relative to the window, unlike x_root above: 310 - 300 = 10.
    EXPECT_EQ(press->xbutton.x, 10);
    compositor().ReleaseButton(button);
    const auto release = patch.Next(ButtonRelease);
    ASSERT_TRUE(release) << "no release of button " << button;
    EXPECT_EQ(release->xbutton.button, button);
  }
}

TAVRIK_TEST_ON_COMPOSITORS(CompositorRigTest);

// KWin started with outputs of its own: two side by side at scale 2, the X window scaled up
// with them.
class KWinScaledRigTest : public CompositorRigTest {
 protected:
  std::unique_ptr<Compositor> StartCompositor() override {
    return StartKWin({.scale = 2, .outputs = 2});
  }
};

TEST_P(KWinScaledRigTest, ScreenshotHoldsBothOutputsInDevicePixels) {
  PatchWindow patch(*x_, kPatch, kPatchColour);
  // Layout pixels turned into device pixels: (300, 200), 64 x 48 becomes (600, 400), 128 x 96.
  const Rect shown{2 * kPatch.x, 2 * kPatch.y, 2 * kPatch.width, 2 * kPatch.height};
  // Declared outside the lambda so that the failure message can give the last capture's size.
  Screenshot shot;
  EXPECT_TRUE(WaitUntil([&] {
    shot = compositor().Capture();
    // One 2 is for the outputs side by side, the other for the scale; the height is only scaled.
    return shot.width == 2 * 2 * Compositor::kWidth && shot.height == 2 * Compositor::kHeight &&
           shot.At(shown.x, shown.y) == kPatchColour &&
           shot.At(shown.x + shown.width - 1, shown.y + shown.height - 1) == kPatchColour &&
           shot.At(shown.x - 1, shown.y) != kPatchColour &&
           shot.At(shown.x + shown.width, shown.y + shown.height) != kPatchColour;
  })) << "a "
      << shot.width << " x " << shot.height << " screenshot";
  // The pointer stays in layout pixels.
  compositor().MovePointer(Compositor::kWidth + 40, 30);
  // Coming back from the second output, the pointer must report (310, 207), though that spot is
  // drawn at (620, 414).
  compositor().MovePointer(kPatch.x + 10, kPatch.y + 7);
  const auto motion = patch.Next(MotionNotify);
  ASSERT_TRUE(motion);
  EXPECT_EQ(motion->xmotion.x_root, kPatch.x + 10);
  EXPECT_EQ(motion->xmotion.y_root, kPatch.y + 7);
}

// KWin alone, since StartCompositor here starts KWin whatever the parameter says.
INSTANTIATE_TEST_SUITE_P(, KWinScaledRigTest, ::testing::Values(CompositorKind::kKWin),
                         CompositorSuffix);

}  // namespace
}  // namespace e2e
