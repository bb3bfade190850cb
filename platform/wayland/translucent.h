// The watch at less than full opacity on Wayland, where no window property asks the
// compositor for it: its own pixels carry the alpha, premultiplied as wl_shm's ARGB8888 and
// cairo's ARGB32 both want them, so the compositor blends them over what lies beneath.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrik::wayland {

// The alpha of an opaque pixel at `percent` of full opacity, 0 to 255.
std::uint8_t AlphaAt(int percent);

// Every pixel of the picture, premultiplied ARGB, at `percent` of its opacity; 100 leaves it
// as it is, and the clear pixels outside the outline stay clear.
void Fade(std::vector<std::uint32_t>& argb, int percent);

}  // namespace tavrik::wayland
