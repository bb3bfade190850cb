#include "platform/wayland/layer_drag.h"

#include <gtk/gtk.h>

namespace tavrik::wayland {

void DragLayerWindow(LayerWindow& window, const Outputs& outputs, bool follows_moved_surface) {
  if (!window.Shown()) return;
  const PixelPoint press = window.LastPress();
  const PixelRect start = window.Layout();
  bool held = true;
  auto follow = [&](double x, double y) {
    const PixelRect now = window.Layout();
    const PixelPoint frame =
        follows_moved_surface ? PixelPoint{now.left, now.top} : PixelPoint{start.left, start.top};
    const PixelPoint to{frame.x + static_cast<int>(x) - press.x,
                        frame.y + static_cast<int>(y) - press.y};
    if (to.x == now.left && to.y == now.top) return;
    const PixelRect at{to.x, to.y, to.x + now.right - now.left, to.y + now.bottom - now.top};
    window.MoveTo(to, outputs.Holding(at));
  };
  window.GrabPointerEvents([&](const GdkEvent& event) {
    switch (event.type) {
      case GDK_MOTION_NOTIFY:
        follow(event.motion.x, event.motion.y);
        break;
      case GDK_BUTTON_RELEASE:
        // Its position is the last motion's, already followed; taken again in a frame that
        // moved since, it would move the watch once more.
        if (event.button.button == 1) held = false;
        break;
      default:
        break;
    }
  });
  while (held) g_main_context_iteration(nullptr, TRUE);
  window.GrabPointerEvents(nullptr);
}

}  // namespace tavrik::wayland
