// Moving the watch with the left button held: a layer surface cannot ask the compositor to
// move it, so it moves itself, following the pointer by its own margins.
#pragma once

#include "platform/wayland/layer_window.h"
#include "platform/wayland/wayland_outputs.h"

namespace tavrik::wayland {

// Returns once the left button is released. `follows_moved_surface`: the compositor gives the
// pointer relative to the surface's latest place rather than its place at the press.
void DragLayerWindow(LayerWindow& window, const Outputs& outputs, bool follows_moved_surface);

}  // namespace tavrik::wayland
