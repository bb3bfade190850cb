// What the watch shows on Linux: the composed face and hands at a faked time, and the
// date and time in its hover tip.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "assets/face_pictures.h"
#include "clock/hand_geometry.h"
#include "driver/x_session.h"
#include "linux_desktop.h"
#include "skin/themes.h"
#include "skin/watch_picture.h"

namespace e2e {
namespace {

constexpr double kTwipsPerPixel = 15;  // Xvfb runs at 96 dpi

bool IsTipText(const std::string& title) {
  static const std::regex kDateTime(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
  return std::regex_match(title, kDateTime);
}

tavrik::LocalTime ParseTip(const std::string& text) {
  tavrik::LocalTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

// The picture the core composes for theme 0 at that time, with the second hand at either
// of its two lengths (which one depends on how many seconds have been drawn so far).
tavrik::PixelImage Composed(const tavrik::LocalTime& t, int second_phase) {
  const tavrik::Theme theme = tavrik::ThemeFor(0);
  tavrik::LineShape second{0, 0, 0, 0, theme.second_hand};
  tavrik::LineShape minute{0, 0, 0, 0, theme.minute_hand};
  tavrik::LineShape hour{0, 0, 0, 0, theme.hour_hand};
  const tavrik::Pivot pivot = tavrik::HandPivot(kTwipsPerPixel, kTwipsPerPixel);
  tavrik::DrawHand(second, tavrik::SecondHandAngle(t.second),
                   tavrik::kSecondHandLength - second_phase, pivot, kTwipsPerPixel, kTwipsPerPixel);
  tavrik::DrawHand(minute, tavrik::MinuteHandAngle(t.minute), tavrik::kMinuteHandLength, pivot,
                   kTwipsPerPixel, kTwipsPerPixel);
  tavrik::DrawHand(hour, tavrik::HourHandAngle(t.hour, t.minute), tavrik::kHourHandLength, pivot,
                   kTwipsPerPixel, kTwipsPerPixel);
  const tavrik::LineShape* hands[] = {&hour, &minute, &second};
  return tavrik::ComposeWatchPicture(&tavrik::FacePicture(theme.face_picture), hands,
                                     kTwipsPerPixel, kTwipsPerPixel);
}

// Only the outline's pixels belong to the watch; the rest shows what lies beneath.
bool SameInsideOutline(const std::vector<std::uint32_t>& screen, const tavrik::PixelImage& want,
                       const std::vector<Rect>& outline) {
  for (const Rect& r : outline) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        if (screen[static_cast<std::size_t>(y) * want.width + x] != want.At(x, y)) return false;
      }
    }
  }
  return true;
}

class LinuxWatchFaceTest : public ::testing::Test {
 protected:
  // Hovers over the centre pin and waits for the tip window.
  std::optional<Window> HoverForTip(const Rect& watch) {
    x_.MovePointer(watch.x + 12, watch.y + 16);
    std::optional<Window> tip;
    WaitUntil([&] { return (tip = x_.FindViewableWindow(IsTipText)).has_value(); });
    return tip;
  }

  LinuxDesktop desktop_;
  XSession& x_ = desktop_.session();
};

TEST_F(LinuxWatchFaceTest, HoverTipShowsTheFakedDateAndTimeAndKeepsTicking) {
  const Window watch = desktop_.StartTavrik();
  const auto tip = HoverForTip(*x_.Geometry(watch));
  ASSERT_TRUE(tip) << "no tip window appeared";
  const std::string first = x_.Title(*tip);
  EXPECT_EQ(first.substr(0, 14), "2004/05/06 10:") << first;  // the faked clock runs on
  EXPECT_EQ(x_.WmName(*tip), first);
  // The shown tip follows the ticks.
  EXPECT_TRUE(WaitUntil([&] { return x_.Viewable(*tip) && x_.Title(*tip) != first; }))
      << "tip stayed at " << first;
}

TEST_F(LinuxWatchFaceTest, ScreenShowsTheComposedWatchAtTheTipTime) {
  const Window watch = desktop_.StartTavrik();
  const Rect at = *x_.Geometry(watch);
  const auto tip = HoverForTip(at);
  ASSERT_TRUE(tip);
  std::vector<Rect> outline = x_.ShapeRectangles(watch, ShapeKind::kBounding);
  ASSERT_FALSE(outline.empty());
  std::string seen;
  std::vector<std::uint32_t> screen;
  // A tick may land between reading the tip and reading the screen; such a look is
  // repeated, and only one whose tip time stayed put counts.
  const bool matched = WaitUntil([&] {
    const std::string before = x_.Title(*tip);
    screen = x_.ScreenPixels(at);
    seen = x_.Title(*tip);
    if (before != seen || !IsTipText(seen) || screen.size() != 25u * 33u) return false;
    const tavrik::LocalTime t = ParseTip(seen);
    return SameInsideOutline(screen, Composed(t, 0), outline) ||
           SameInsideOutline(screen, Composed(t, 1), outline);
  });
  EXPECT_TRUE(matched) << "last tip time " << seen;
  EXPECT_EQ(seen.substr(0, 14), "2004/05/06 10:");
}

}  // namespace
}  // namespace e2e
