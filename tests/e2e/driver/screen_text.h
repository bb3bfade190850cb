// Text read back from the screen's pixels by optical character recognition (tesseract), as
// a person reads it: the evidence that a window shows its text legibly, whatever the program
// says about itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Reads one line of text from 0x00RRGGBB pixels, row by row, enlarged `scale` times first
// (small screen text is below what the recogniser reads well). Only characters in `alphabet`
// are recognised; "" if nothing is read or the recogniser is missing.
std::string ReadTextLine(const std::vector<std::uint32_t>& pixels, int width, int height,
                         const std::string& alphabet, int scale = 4);

}  // namespace e2e
