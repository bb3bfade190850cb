// Moving the native watch with the left button: it follows the pointer and where it lands is
// saved on release.
#include "wayland_desktops/wayland_watch_fixture.h"  // GoogleTest before Xlib

#include <optional>
#include <string>

namespace e2e {
namespace {

class WaylandDragTest : public WaylandWatchTest {};

TEST_P(WaylandDragTest, DragMovesTheWatchAndSavesWhereItLanded) {
  StartWatch(kPlace);
  ASSERT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX, kWatchY); }));
  compositor().DragWithLeftButton(kWatchX + 12, kWatchY + 16, 90, 50);
  PointerAway();
  EXPECT_TRUE(WaitUntil([&] { return Ini("X") == "4350" && Ini("Y") == "2745"; }))
      << "saved " << Ini("X").value_or("-") << ", " << Ini("Y").value_or("-");
  EXPECT_TRUE(WaitUntil([&] { return WatchShownAt(kWatchX + 90, kWatchY + 50); }));
}

TAVRIK_TEST_ON_LAYER_SHELL(WaylandDragTest);

}  // namespace
}  // namespace e2e
