// Appends integers to a byte buffer in little-endian order, as Windows file formats store them.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrik {

inline void PutLittleEndian16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutLittleEndian16(out, value & 0xFFFF);
  PutLittleEndian16(out, value >> 16);
}

}  // namespace tavrik
