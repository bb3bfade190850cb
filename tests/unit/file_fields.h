// Reading the little-endian header fields of the picture and icon files the program writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrik::testing {

inline std::uint32_t LittleEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                    int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return value;
}

// One header field: where it lies, how many bytes it takes, what it must hold.
struct FieldCase {
  std::size_t offset;
  int size;
  std::uint32_t value;
  const char* name;
};

}  // namespace tavrik::testing
