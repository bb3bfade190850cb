// The icon theme's files as the build wrote them, against the icon's golden grid checked by eye
// (not the code that wrote them): each PNG shows the grid with every output pixel one grid pixel
// or transparent, laid out by the size's rule; the SVG draws each shown pixel of the grid as one
// square of its colour.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "golden_picture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kThemeFolder = TAVRIK_ICON_THEME_FOLDER;

// The designed icon; a pixel outside the golden palette is transparent.
const golden::GoldenPicture& Grid() {
  static const golden::GoldenPicture grid = golden::LoadGolden(std::string("program-icon.txt"));
  return grid;
}

struct Rgba {
  std::vector<std::uint8_t> bytes;
  int width = 0, height = 0;
};

Rgba ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgba out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.bytes.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) {
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
  }
  png_image_free(&image);
  return out;
}

// For each output column (or row), the grid column shown there, -1 for a transparent margin.
struct SizeCase {
  int size;
  std::vector<int> shown;
};

std::vector<int> Enlarged(int factor, int margin) {
  std::vector<int> shown(static_cast<std::size_t>(margin), -1);
  for (int column = 0; column < 32; ++column) shown.insert(shown.end(), factor, column);
  shown.insert(shown.end(), static_cast<std::size_t>(margin), -1);
  return shown;
}

std::vector<int> Kept(bool (*keep)(int)) {
  std::vector<int> shown;
  for (int column = 0; column < 32; ++column) {
    if (keep(column)) shown.push_back(column);
  }
  return shown;
}

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size << " px"; }

class IconPng : public ::testing::TestWithParam<SizeCase> {};

TEST_P(IconPng, ShowsTheGridPixelForPixel) {
  const auto& [size, shown] = GetParam();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(size));
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  const Rgba png = ReadPng(kThemeFolder / name / "apps" / "tavrik.png");
  ASSERT_EQ(png.width, size);
  ASSERT_EQ(png.height, size);
  int mismatches = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int gx = shown[static_cast<std::size_t>(x)];
      const int gy = shown[static_cast<std::size_t>(y)];
      const auto colour = gx >= 0 && gy >= 0 ? Grid().At(gx, gy) : std::nullopt;
      const bool opaque = colour.has_value();
      const std::uint32_t rgb = colour.value_or(0);
      const std::uint8_t* p = &png.bytes[static_cast<std::size_t>(y * size + x) * 4];
      const std::uint32_t alpha = p[3];
      const std::uint32_t got = alpha == 0 ? 0 : (p[0] << 16 | p[1] << 8 | p[2]);
      if (alpha != (opaque ? 255u : 0u) || got != rgb) {
        if (++mismatches <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " of " << name;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(, IconPng,
                         ::testing::Values(SizeCase{16, Kept([](int c) { return c % 2 == 0; })},
                                           SizeCase{24, Kept([](int c) { return c % 4 != 3; })},
                                           SizeCase{32, Enlarged(1, 0)},
                                           SizeCase{48, Enlarged(1, 8)},
                                           SizeCase{64, Enlarged(2, 0)},
                                           SizeCase{128, Enlarged(4, 0)},
                                           SizeCase{256, Enlarged(8, 0)}),
                         [](const auto& info) { return std::to_string(info.param.size) + "px"; });

TEST(IconSvg, DrawsEachShownPixelAsOneSquareOfItsColour) {
  std::ifstream in(kThemeFolder / "scalable" / "apps" / "tavrik.svg");
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos) << svg.substr(0, 200);
  const std::regex rect(
      R"re(<rect x="(\d+)" y="(\d+)" width="1" height="1" fill="#([0-9A-F]{6})"/>)re");
  std::map<std::pair<int, int>, std::uint32_t> squares;
  int count = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it, ++count) {
    squares[{std::stoi((*it)[1]), std::stoi((*it)[2])}] =
        static_cast<std::uint32_t>(std::stoul((*it)[3], nullptr, 16));
  }
  EXPECT_EQ(static_cast<std::size_t>(count), squares.size()) << "a pixel drawn twice";
  std::map<std::pair<int, int>, std::uint32_t> expected;
  for (int y = 0; y < Grid().height(); ++y) {
    for (int x = 0; x < Grid().width(); ++x) {
      if (const auto colour = Grid().At(x, y)) expected[{x, y}] = *colour;
    }
  }
  EXPECT_EQ(squares, expected);
  // Nothing but the squares is drawn.
  EXPECT_EQ(std::regex_replace(svg, rect, "").find("<rect"), std::string::npos);
}

}  // namespace
