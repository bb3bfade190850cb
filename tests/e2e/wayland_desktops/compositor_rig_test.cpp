// The Wayland rigs themselves: what a screenshot shows and where the pointer lands agree with
// where an X client's window really is, on each compositor.
#include "driver/shared_compositor.h"  // GoogleTest before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

#include "driver/wait.h"
#include "driver/x_session.h"

namespace e2e {
namespace {

constexpr Rect kPatch{300, 200, 64, 48};
constexpr std::uint32_t kPatchColour = 0xC03020;

// An unmanaged window of one colour at a fixed place: every compositor shows it where it
// asks and gives it the pointer there.
class Patch {
 public:
  explicit Patch(XSession& x) : x_(x) {
    Display* d = x.display();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kPatchColour;  // the 24-bit TrueColor root's pixel format
    attributes.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
    window_ = XCreateWindow(d, x.root(), kPatch.x, kPatch.y, kPatch.width, kPatch.height, 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(d, window_);
    x.Sync();
  }
  ~Patch() {
    XDestroyWindow(x_.display(), window_);
    x_.Sync();
  }
  // Waits for the next event of that type on the patch.
  std::optional<XEvent> Next(int type) {
    XEvent event;
    bool found = false;
    WaitUntil([&] {
      while (!found && XCheckTypedWindowEvent(x_.display(), window_, type, &event)) found = true;
      return found;
    });
    return found ? std::optional<XEvent>(event) : std::nullopt;
  }

 private:
  XSession& x_;
  Window window_;
};

class CompositorRigTest : public SharedCompositorTest {
 protected:
  void SetUp() override {
    SharedCompositorTest::SetUp();
    if (IsSkipped()) return;
    x_ = std::make_unique<XSession>(compositor().x_display());
  }
  std::unique_ptr<XSession> x_;
};

TEST_P(CompositorRigTest, ScreenshotShowsAnXWindowWhereItIs) {
  Patch patch(*x_);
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
  Patch patch(*x_);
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
    EXPECT_EQ(press->xbutton.x, 10);
    compositor().ReleaseButton(button);
    const auto release = patch.Next(ButtonRelease);
    ASSERT_TRUE(release) << "no release of button " << button;
    EXPECT_EQ(release->xbutton.button, button);
  }
}

TAVRIK_TEST_ON_COMPOSITORS(CompositorRigTest);

}  // namespace
}  // namespace e2e
