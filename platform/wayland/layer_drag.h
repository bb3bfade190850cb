// Moving the watch with the left button held: a layer surface cannot ask the compositor to
// move it, so it moves itself by its margins. Where a compositor tells the pointer's place
// relative to a surface that moves (KWin, with the move applied some time after its commit)
// that place is not to be trusted, so a stand-in surface moves and the watch follows on release.
#pragma once

#include "platform/wayland/layer_window.h"
#include "platform/wayland/wayland_outputs.h"

namespace tavrik::wayland {

// Returns once the left button is released.
void DragLayerWindow(LayerWindow& window, const Outputs& outputs);

}  // namespace tavrik::wayland
