#include "golden_picture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace golden {
namespace {

bool IsPaletteLine(const std::string& line) {
  return line.size() == 8 && line[1] == ' ' &&
         line.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

bool CoversPicture(const GoldenPicture& want, std::size_t size, int width, int scale) {
  const int height = width > 0 ? static_cast<int>(size / width) : 0;
  return width >= want.width() * scale && height >= want.height() * scale;
}

// Pixel i of the scale x scale block that shows golden pixel (x, y).
std::uint32_t BlockPixel(const std::vector<std::uint32_t>& pixels, int width, int scale, int x,
                         int y, int i) {
  return pixels[static_cast<std::size_t>(y * scale + i / scale) * width + x * scale + i % scale];
}

}  // namespace

std::optional<std::uint32_t> GoldenPicture::At(int x, int y) const {
  const auto colour = palette.find(rows[y][x]);
  if (colour == palette.end()) return std::nullopt;
  return colour->second;
}

GoldenPicture LoadGolden(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  GoldenPicture picture;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (picture.rows.empty() && IsPaletteLine(line)) {
      picture.palette[line[0]] =
          static_cast<std::uint32_t>(std::stoul(line.substr(2), nullptr, 16));
      continue;
    }
    if (!picture.rows.empty() && line.size() != picture.rows[0].size()) {
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": a row of " +
                               std::to_string(line.size()) + " pixels, the first had " +
                               std::to_string(picture.rows[0].size()));
    }
    picture.rows.push_back(line);
  }
  if (picture.rows.empty()) throw std::runtime_error(path.string() + ": no pixel rows");
  return picture;
}

GoldenPicture LoadGolden(const std::string& name) {
  return LoadGolden(std::filesystem::path(TAVRIK_GOLDEN_DIR) / name);
}

std::vector<std::string> Differences(const GoldenPicture& want,
                                     const std::vector<std::uint32_t>& pixels, int width, int scale,
                                     std::size_t limit) {
  if (!CoversPicture(want, pixels.size(), width, scale)) {
    return {"a capture of " + std::to_string(pixels.size()) + " pixels, " + std::to_string(width) +
            " wide, is smaller than the golden picture at scale " + std::to_string(scale)};
  }
  std::vector<std::string> differences;
  for (int y = 0; y < want.height(); ++y) {
    for (int x = 0; x < want.width(); ++x) {
      const auto expected = want.At(x, y);
      if (!expected) continue;
      for (int i = 0; i < scale * scale; ++i) {
        const std::uint32_t got = BlockPixel(pixels, width, scale, x, y, i);
        if (got == *expected) continue;
        if (differences.size() < limit) {
          differences.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + "): want " +
                                Hex(*expected) + ", got " + Hex(got));
        }
        break;
      }
    }
  }
  if (!differences.empty())
    differences.push_back("the capture:\n" + GridText(want, pixels, width, scale));
  return differences;
}

std::string Text(const std::vector<std::string>& differences) {
  std::string text;
  for (const std::string& line : differences) text += line + "\n";
  return text;
}

std::string GridText(const GoldenPicture& like, const std::vector<std::uint32_t>& pixels, int width,
                     int scale) {
  if (!CoversPicture(like, pixels.size(), width, scale)) return "";
  std::string text;
  for (int y = 0; y < like.height(); ++y) {
    for (int x = 0; x < like.width(); ++x) {
      char shown = like.rows[y][x];
      if (like.At(x, y)) {
        shown = '?';
        const std::uint32_t got = BlockPixel(pixels, width, scale, x, y, 0);
        for (const auto& [name, colour] : like.palette) {
          if (colour == got) shown = name;
        }
      }
      text += shown;
    }
    text += '\n';
  }
  return text;
}

}  // namespace golden
