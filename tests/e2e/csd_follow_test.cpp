// Follow mode over a GTK window that draws its own title bar inside a shadow, on a compositing
// window manager: the watch parks on the frame a person sees, not on the shadow around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavrik_desktop.h"
#include "watch_expectations.h"

namespace e2e {
namespace {

constexpr std::uint32_t kBlack = 0x000000;  // the bare root; a shadow on it stays black

class GtkCsdWindow {
 public:
  GtkCsdWindow(TavrikDesktop& desktop, const std::string& title, const Rect& at) {
    process_.Start({{TAVRIK_GTK_CSD_WINDOW, title, std::to_string(at.x), std::to_string(at.y),
                     std::to_string(at.width), std::to_string(at.height)},
                    desktop.GtkEnvironment(),
                    "",
                    ""});
    const auto window = desktop.session().WaitForWindowByTitle(title);
    if (!window) throw std::runtime_error("the GTK window did not show");
    id_ = *window;
  }
  Window id() const { return id_; }

 private:
  ChildProcess process_;
  Window id_ = None;
};

// The frame as the screen shows it within the window's outer rectangle: what is not black
// down the middle column and across a row halfway down.
std::optional<Rect> DrawnFrame(XSession& x, const Rect& outer) {
  const auto pixels = x.ScreenPixels(outer);
  if (pixels.size() != static_cast<std::size_t>(outer.width) * outer.height) return std::nullopt;
  const auto drawn = [&](int column, int row) {
    return pixels[static_cast<std::size_t>(row) * outer.width + column] != kBlack;
  };
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int row = 0; row < outer.height; ++row) {
    if (!drawn(outer.width / 2, row)) continue;
    if (top < 0) top = row;
    bottom = row;
  }
  if (top < 0) return std::nullopt;
  const int middle = (top + bottom) / 2;
  for (int column = 0; column < outer.width; ++column) {
    if (!drawn(column, middle)) continue;
    if (left < 0) left = column;
    right = column;
  }
  return Rect{outer.x + left, outer.y + top, right - left + 1, bottom - top + 1};
}

// Where the screen shows the watch's face near the frame: the place most like its golden
// picture at the faked start, but for the hands moved since.
std::optional<Rect> WatchFoundNear(XSession& x, const Rect& frame) {
  constexpr int kMargin = 60;
  const Rect area{std::max(0, frame.x - kMargin), std::max(0, frame.y - kMargin),
                  frame.width + 2 * kMargin, 2 * kMargin};
  const auto pixels = x.ScreenPixels(area);
  if (pixels.size() != static_cast<std::size_t>(area.width) * area.height) return std::nullopt;
  static const golden::GoldenPicture golden = GoldenWatchIn(0).picture;
  constexpr int kMovedHandPixels = 40;
  std::optional<Rect> best;
  int fewest = INT_MAX;
  for (int top = 0; top + kWatchHeight <= area.height; ++top) {
    for (int left = 0; left + kWatchWidth <= area.width; ++left) {
      int unlike = 0;
      for (int y = 0; y < kWatchHeight && unlike < fewest; ++y) {
        for (int xx = 0; xx < kWatchWidth && unlike < fewest; ++xx) {
          const auto want = golden.At(xx, y);
          const auto got = pixels[static_cast<std::size_t>(top + y) * area.width + left + xx];
          if (want && *want != got) ++unlike;
        }
      }
      if (unlike < fewest) {
        fewest = unlike;
        best = Rect{area.x + left, area.y + top, kWatchWidth, kWatchHeight};
      }
    }
  }
  if (fewest > kMovedHandPixels) return std::nullopt;
  return best;
}

TEST(LinuxCsdFollowTest, WatchParksOnTheVisibleFrameOfAClientSideDecoratedWindow) {
  TavrikDesktop desktop(Build::kLinux, WindowManager::kCompositingXfwm4);
  XSession& x = desktop.session();
  x.MovePointer(2, kScreenHeight - 4);  // away from the watch, which a hover would activate
  GtkCsdWindow gtk(desktop, "Header bar", {300, 300, 400, 200});

  // The frame drawn and settled, before the watch comes to cover part of it.
  std::optional<Rect> outer, frame;
  ASSERT_TRUE(WaitUntil([&] {
    const auto before = frame;
    outer = x.Geometry(gtk.id());
    frame = outer ? DrawnFrame(x, *outer) : std::nullopt;
    return frame && frame == before;
  }));
  ASSERT_GT(frame->y, outer->y) << "no shadow above the header bar: is the screen composited?";

  const Window watch = desktop.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  x.Activate(gtk.id());
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == gtk.id(); }));
  const Rect parked = WatchParkedOver(*frame);
  std::optional<Rect> found;
  EXPECT_TRUE(WaitUntil([&] {
    found = WatchFoundNear(x, *frame);
    return found == parked;
  })) << "watch at "
      << Describe(found) << ", expected " << Describe(parked) << " over the frame at "
      << Describe(frame) << " of the window at " << Describe(outer) << "; its window at "
      << Describe(x.Geometry(watch));
}

}  // namespace
}  // namespace e2e
