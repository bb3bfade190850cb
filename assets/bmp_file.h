// Writes a picture as an uncompressed 24-bit Windows BMP file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tavrik {

// The whole file: 14-byte file header, 40-byte BITMAPINFOHEADER, then the rows bottom-up as
// blue, green, red bytes, each row zero-padded to a multiple of 4 bytes. A 25 x 33 face
// picture gives 2562 bytes.
std::vector<std::uint8_t> BmpFileBytes(const PixelImage& image);

}  // namespace tavrik
