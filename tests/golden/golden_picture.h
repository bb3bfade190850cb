// Golden pictures: small pictures kept as text grids in tests/golden, drawn once and checked
// by eye, so a test can compare what the screen shows with something the program did not
// compute. A grid file holds '#' comment lines, palette lines "C RRGGBB" (one character, a
// space, six hex digits) and then one line of characters per pixel row. A character without a
// palette line marks a pixel that is not compared, such as the desktop around the watch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace golden {

struct GoldenPicture {
  std::map<char, std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::string> rows;
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
  // The pixel's colour, or nothing where it is not compared.
  std::optional<std::uint32_t> At(int x, int y) const;
};

// Reads a grid file; throws std::runtime_error naming the line at fault if it is malformed.
GoldenPicture LoadGolden(const std::filesystem::path& path);
// A file of the tests' golden folder by name, such as "watch-101015-theme0.txt".
GoldenPicture LoadGolden(const std::string& name);

// Where 0x00RRGGBB pixels (row by row, `width` wide) differ from the golden picture drawn
// `scale` times enlarged from their top-left corner, each golden pixel a scale x scale block:
// one line per differing golden pixel, "(x, y): want RRGGBB, got RRGGBB", at most `limit`
// lines, then the capture as a grid. Empty when they match.
std::vector<std::string> Differences(const GoldenPicture& want,
                                     const std::vector<std::uint32_t>& pixels, int width,
                                     int scale = 1, std::size_t limit = 12);

// The lines of Differences as one text, each line ended, for a failure message.
std::string Text(const std::vector<std::string>& differences);

// A capture of the golden picture's size as a grid in its palette: '?' for a colour outside
// the palette, the golden character where a pixel is not compared. A golden picture is first
// made this way from a screen, then checked by eye.
std::string GridText(const GoldenPicture& like, const std::vector<std::uint32_t>& pixels, int width,
                     int scale = 1);

}  // namespace golden
