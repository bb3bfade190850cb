/*
 * Builds the whole file in one memory buffer. The padded row size is worked out first, because the
 * sizes stored in the headers depend on it; then come the headers, then the pixel rows. Bytes are
 * only appended, so the order of the calls is the order of the file.
 */
#include "assets/bmp_file.h"

#include <cstddef>

#include "assets/little_endian.h"

namespace tavrik {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch
static_assert(kPixelDataOffset == 54);

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: 25 pixels give 75, then 78,
// then 76.
std::uint32_t RowBytes(int width) { return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u; }

// The fields must add up to exactly 54 bytes, since the fourth one after the signature tells
// readers to find the pixels there.
void PutHeaders(std::vector<std::uint8_t>& out, const PixelImage& image, std::uint32_t image_size) {
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian32(out, kPixelDataOffset + image_size);
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, 0);
  PutLittleEndian32(out, kPixelDataOffset);

  PutLittleEndian32(out, kInfoHeaderSize);
  PutLittleEndian32(out, static_cast<std::uint32_t>(image.width));
  PutLittleEndian32(out, static_cast<std::uint32_t>(image.height));  // positive: rows run bottom-up
  PutLittleEndian16(out, 1);                                         // planes
  PutLittleEndian16(out, 24);                                        // bits per pixel
  PutLittleEndian32(out, 0);                                         // BI_RGB, no compression
  PutLittleEndian32(out, image_size);
  PutLittleEndian32(out, kPixelsPerMetre);
  PutLittleEndian32(out, kPixelsPerMetre);
  PutLittleEndian32(out, 0);  // colours used: no palette
  PutLittleEndian32(out, 0);  // important colours
}

}  // namespace

std::vector<std::uint8_t> BmpFileBytes(const PixelImage& image) {
  const std::uint32_t row_bytes = RowBytes(image.width);
  const std::uint32_t image_size = row_bytes * static_cast<std::uint32_t>(image.height);
  std::vector<std::uint8_t> out;
  out.reserve(kPixelDataOffset + image_size);
  PutHeaders(out, image, image_size);
  const std::size_t padding = row_bytes - static_cast<std::size_t>(image.width) * 3;
  // Starts at the last picture row to match the positive height in the header.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t rgb = image.At(x, y);
      out.push_back(static_cast<std::uint8_t>(rgb));        // blue
      out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    }
    // For 25 pixels this adds 76 - 75 = 1 byte; a width divisible by 4 adds none.
    out.insert(out.end(), padding, 0);
  }
  return out;
}

}  // namespace tavrik
