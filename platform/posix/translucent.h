// The watch at less than full opacity where its own pixels carry the alpha: on Wayland, where
// no window property asks the compositor for it, and for the X11 watch under Xwayland, whose
// 32-bit window the compositor blends by its buffer's alpha. The pixels are premultiplied, as
// wl_shm's ARGB8888, cairo's ARGB32 and X Render's 32-bit pictures all want them, so the
// compositor blends them over what lies beneath.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrik {

// The alpha of an opaque pixel at `percent` of full opacity, 0 to 255.
std::uint8_t AlphaAt(int percent);

// Every pixel of the picture, premultiplied ARGB, at `percent` of its opacity; 100 leaves it
// as it is, and the clear pixels outside the outline stay clear.
void Fade(std::vector<std::uint32_t>& argb, int percent);

}  // namespace tavrik
