// Whether the Wayland compositor of this session offers layer-shell, asked before anything of
// a toolkit is loaded.
#pragma once

namespace tavrik {

// Connects to WAYLAND_DISPLAY through a libwayland-client loaded for the
// question and let go after it, and reads the globals once: the X11 build never links it.
// False without a Wayland session, without the library, or when the compositor lacks it.
bool CompositorOffersLayerShell();

}  // namespace tavrik
