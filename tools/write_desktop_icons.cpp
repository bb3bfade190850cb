// Writes the program's icon for the desktop's icon theme: a PNG of each size asked for,
// scaled from the 32 x 32 pixel grid without blending, and an SVG that draws each pixel of
// the grid as one square.
//
// Every pixel of a PNG is one pixel of the grid or transparent, so the pictures stay crisp.
// A size of 32 or more shows the grid at the largest whole factor that fits, centred on a
// transparent canvas (48 px: the icon at its own size with an 8-pixel margin). A smaller
// size keeps, in each direction, the grid pixel where each output pixel begins and drops
// the others evenly (16 px: every other one; 24 px: every fourth).
//
// usage: write_desktop_icons OUT_FOLDER SIZE...
//   writes OUT_FOLDER/<SIZE>x<SIZE>/apps/tavrik.png and OUT_FOLDER/scalable/apps/tavrik.svg
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/program_icon.h"

namespace {

namespace fs = std::filesystem;

// The grid column (or row) shown at output position `at` of `size`; -1 for the margin.
int SourceIndex(int at, int size) {
  constexpr int grid = tavrik::kIconSize;
  if (size < grid) return at * grid / size;
  const int factor = size / grid;
  const int offset = (size - factor * grid) / 2;
  const int inside = at - offset;
  return inside >= 0 && inside < factor * grid ? inside / factor : -1;
}

// RGBA, row by row.
std::vector<std::uint8_t> Scaled(const tavrik::IconImage& icon, int size) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sx = SourceIndex(x, size);
      const int sy = SourceIndex(y, size);
      const std::size_t i = static_cast<std::size_t>(sy * icon.width + sx);
      const bool shown = sx >= 0 && sy >= 0 && !icon.transparent[i];
      const std::uint32_t rgb = shown ? icon.pixels[i] : 0;
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(shown ? 255 : 0)});
    }
  }
  return rgba;
}

bool WritePng(const fs::path& path, const tavrik::IconImage& icon, int size) {
  const auto rgba = Scaled(icon, size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
  png_image_free(&image);
  return written;
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

bool WriteSvg(const fs::path& path, const tavrik::IconImage& icon) {
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << icon.width << "\" height=\""
      << icon.height << "\" viewBox=\"0 0 " << icon.width << ' ' << icon.height
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * icon.width + x);
      if (icon.transparent[i]) continue;
      out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\""
          << Hex(icon.pixels[i]) << "\"/>\n";
    }
  }
  out << "</svg>\n";
  out.close();
  return static_cast<bool>(out);
}

fs::path ThemeFile(const fs::path& folder, const std::string& size_name, const char* name) {
  const fs::path apps = folder / size_name / "apps";
  fs::create_directories(apps);
  return apps / name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: write_desktop_icons OUT_FOLDER SIZE...\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const tavrik::IconImage icon = tavrik::ProgramIcon();
  for (int arg = 2; arg < argc; ++arg) {
    const int size = std::atoi(argv[arg]);
    const std::string size_name = std::to_string(size) + "x" + std::to_string(size);
    if (size <= 0 || !WritePng(ThemeFile(folder, size_name, "tavrik.png"), icon, size)) {
      std::fprintf(stderr, "write_desktop_icons: cannot write the %s icon\n", argv[arg]);
      return 1;
    }
  }
  if (!WriteSvg(ThemeFile(folder, "scalable", "tavrik.svg"), icon)) {
    std::fprintf(stderr, "write_desktop_icons: cannot write the scalable icon\n");
    return 1;
  }
  return 0;
}
