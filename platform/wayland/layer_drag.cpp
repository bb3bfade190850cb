#include "platform/wayland/layer_drag.h"

#include <gtk/gtk.h>

namespace tavrik::wayland {
namespace {

// The stand-in's events: it shows the picture and nothing else.
class QuietEvents final : public ClockEvents {
 public:
  void OnTimer() override {}
  void OnMouseDown(int) override {}
  void OnMouseMove() override {}
  void OnDisplayChange() override {}
  void OnCloseRequest() override {}
};

PixelRect At(PixelPoint top_left, const PixelRect& like) {
  return {top_left.x, top_left.y, top_left.x + like.right - like.left,
          top_left.y + like.bottom - like.top};
}

}  // namespace

void DragLayerWindow(LayerWindow& window, const Outputs& outputs) {
  if (!window.Shown()) return;
  const PixelPoint press = window.LastPress();
  const PixelRect start = window.Layout();
  QuietEvents quiet;
  LayerWindow* stand_in = nullptr;
  PixelPoint to{start.left, start.top};
  bool held = true;
  // The watch itself stays put, so every position is in the frame of its place at the press.
  auto follow = [&](double x, double y) {
    const PixelPoint next{start.left + static_cast<int>(x) - press.x,
                          start.top + static_cast<int>(y) - press.y};
    if (next == to) return;
    to = next;
    if (stand_in == nullptr) stand_in = &window.StartStandIn(quiet, outputs.Holding(start));
    stand_in->MoveTo(to, outputs.Holding(At(to, start)));
  };
  window.GrabPointerEvents([&](const GdkEvent& event) {
    switch (event.type) {
      case GDK_MOTION_NOTIFY:
        follow(event.motion.x, event.motion.y);
        break;
      case GDK_BUTTON_RELEASE:
        if (event.button.button != 1) break;
        follow(event.button.x, event.button.y);
        held = false;
        break;
      default:
        break;
    }
  });
  while (held) g_main_context_iteration(nullptr, TRUE);
  window.GrabPointerEvents(nullptr);
  if (stand_in == nullptr) return;
  window.MoveTo(to, outputs.Holding(At(to, start)));
  window.EndStandIn();
}

}  // namespace tavrik::wayland
