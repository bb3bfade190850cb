// Follow mode over a GTK window that draws its own title bar inside a shadow, on a compositing
// window manager: the watch parks on the frame a person sees, not on the shadow around it, and
// follows the frame as it changes without asking the server while it does not.
#include <X11/Xproto.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/process.h"
#include "driver/request_record.h"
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
// down a column a quarter of the way across, clear of the watch riding in the middle, and
// across a row halfway down.
std::optional<Rect> DrawnFrame(XSession& x, const Rect& outer) {
  const auto pixels = x.ScreenPixels(outer);
  if (pixels.size() != static_cast<std::size_t>(outer.width) * outer.height) return std::nullopt;
  const auto drawn = [&](int column, int row) {
    return pixels[static_cast<std::size_t>(row) * outer.width + column] != kBlack;
  };
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int row = 0; row < outer.height; ++row) {
    if (!drawn(outer.width / 4, row)) continue;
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

// The frame once it has stayed the same over two looks.
std::optional<Rect> SettledFrame(XSession& x, Window window) {
  std::optional<Rect> frame;
  const bool settled = WaitUntil([&] {
    const auto before = frame;
    const auto outer = x.Geometry(window);
    frame = outer ? DrawnFrame(x, *outer) : std::nullopt;
    return frame && frame == before;
  });
  return settled ? frame : std::nullopt;
}

// Where the screen shows the watch's face near the frame's top: the place most like its
// golden picture at the faked start, but for the hands moved since. Off the screen's edge
// only the part on it counts, as long as that is most of the watch.
std::optional<Rect> WatchFoundNear(XSession& x, const Rect& frame) {
  constexpr int kReach = 60;
  const int left_end = std::max(0, frame.x - kReach), top_end = std::max(0, frame.y - kReach);
  const Rect area{left_end, top_end,
                  std::min(kScreenWidth, frame.x + frame.width + kReach) - left_end,
                  std::min(kScreenHeight, frame.y + kReach) - top_end};
  const auto pixels = x.ScreenPixels(area);
  if (pixels.size() != static_cast<std::size_t>(area.width) * area.height) return std::nullopt;
  static const golden::GoldenPicture golden = GoldenWatchIn(0).picture;
  constexpr int kMovedHandPixels = 40;
  constexpr int kLeastShownRows = kWatchHeight * 3 / 4;
  std::optional<Rect> best;
  int fewest = kMovedHandPixels + 1;
  for (int top = frame.y - kReach; top + kLeastShownRows <= frame.y + kReach; ++top) {
    for (int left = frame.x - kReach; left + kWatchWidth <= frame.x + frame.width + kReach;
         ++left) {
      const int first_row = std::max(0, area.y - top);
      const int end_row = std::min(kWatchHeight, area.y + area.height - top);
      if (end_row - first_row < kLeastShownRows || left < area.x ||
          left + kWatchWidth > area.x + area.width) {
        continue;
      }
      int unlike = 0;
      for (int y = first_row; y < end_row && unlike < fewest; ++y) {
        for (int column = 0; column < kWatchWidth && unlike < fewest; ++column) {
          const auto want = golden.At(column, y);
          const std::size_t at =
              static_cast<std::size_t>(top + y - area.y) * area.width + (left + column - area.x);
          if (want && *want != pixels[at]) ++unlike;
        }
      }
      if (unlike < fewest) {
        fewest = unlike;
        best = Rect{left, top, kWatchWidth, kWatchHeight};
      }
    }
  }
  return best;
}

TEST(LinuxCsdFollowTest, WatchParksOnTheVisibleFrameOfAClientSideDecoratedWindow) {
  if (const std::string why = SystemRootMissing(); !why.empty()) GTEST_SKIP() << why;
  TavrikDesktop desktop(Build::kLinux, WindowManager::kCompositingXfwm4);
  XSession& x = desktop.session();
  const auto pointer_away = [&] { x.MovePointer(2, kScreenHeight - 4); };
  pointer_away();  // away from the watch, which a hover would activate
  GtkCsdWindow gtk(desktop, "Header bar", {300, 300, 400, 200});
  // The frame drawn and settled, before the watch comes to cover part of it.
  const auto frame = SettledFrame(x, gtk.id());
  ASSERT_TRUE(frame);
  const auto outer = x.Geometry(gtk.id());
  ASSERT_TRUE(outer);
  ASSERT_GT(frame->y, outer->y) << "no shadow above the header bar: is the screen composited?";

  const Window watch = desktop.StartTavrik("[WATCH]\r\nFIX=TRUE\r\n");
  x.Activate(gtk.id());
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == gtk.id(); }));
  const auto ParksOver = [&](const Rect& on) {
    std::optional<Rect> found;
    const bool parked = WaitUntil([&] {
      found = WatchFoundNear(x, on);
      return found == WatchParkedOver(on);
    });
    EXPECT_TRUE(parked) << "watch at " << Describe(found) << ", expected "
                        << Describe(WatchParkedOver(on)) << " over the frame at " << Describe(on)
                        << " of the window at " << Describe(x.Geometry(gtk.id()))
                        << "; its window at " << Describe(x.Geometry(watch));
    return parked;
  };
  ASSERT_TRUE(ParksOver(*frame));

  // While nothing changes, the follow steps read the shadow from what the server said before.
  const Rect parked = WatchParkedOver(*frame);
  const auto second_ticked = [&] {
    const auto before = x.ScreenPixels(parked);
    return WaitUntil([&] { return x.ScreenPixels(parked) != before; });
  };
  ASSERT_TRUE(second_ticked());
  {
    RequestRecord record(DisplayString(x.display()), watch);
    for (int second = 0; second < 3; ++second) ASSERT_TRUE(second_ticked());
    ASSERT_TRUE(record.Stop());
    EXPECT_GE(record.Total(), 3) << "the recording missed the watch's repaints";
    for (const int query : {X_GetProperty, X_GetGeometry, X_TranslateCoords, X_QueryTree}) {
      EXPECT_EQ(record.Count(query), 0) << "request opcode " << query;
    }
  }

  // Maximized by the window manager's key, as a person may: GTK drops its shadow and says
  // so, and the watch rides on the top of the screen, 4 pixels of it above.
  x.PressKeyWith("Alt_L", "F10");
  std::optional<Rect> maximized;
  ASSERT_TRUE(WaitUntil([&] {
    maximized = SettledFrame(x, gtk.id());
    return maximized && maximized->y == 0;
  })) << "not maximized: the frame is at "
      << Describe(maximized);
  ParksOver(*maximized);
}

}  // namespace
}  // namespace e2e
