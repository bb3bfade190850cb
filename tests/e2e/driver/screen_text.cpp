#include "driver/screen_text.h"

#include <algorithm>
#include <fstream>

#include "driver/files.h"
#include "driver/process.h"

namespace e2e {
namespace {

constexpr int kMarginPixels = 16;  // the recogniser wants some background around a line
constexpr int kTimeoutMs = 60000;

// A binary PPM, enlarged without smoothing and set on a margin of the corner's colour.
void WriteEnlargedPpm(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels,
                      int width, int height, int scale) {
  const std::uint32_t margin = pixels.empty() ? 0xffffff : pixels.front();
  const int out_width = width * scale + 2 * kMarginPixels;
  const int out_height = height * scale + 2 * kMarginPixels;
  std::string bytes =
      "P6\n" + std::to_string(out_width) + " " + std::to_string(out_height) + "\n255\n";
  for (int y = 0; y < out_height; ++y) {
    for (int x = 0; x < out_width; ++x) {
      const int sx = (x - kMarginPixels) / scale, sy = (y - kMarginPixels) / scale;
      const bool inside = x >= kMarginPixels && y >= kMarginPixels && sx < width && sy < height;
      const std::uint32_t c = inside ? pixels[static_cast<std::size_t>(sy) * width + sx] : margin;
      bytes += static_cast<char>(c >> 16 & 0xff);
      bytes += static_cast<char>(c >> 8 & 0xff);
      bytes += static_cast<char>(c & 0xff);
    }
  }
  WriteFile(path, bytes);
}

}  // namespace

std::string ReadTextLine(const std::vector<std::uint32_t>& pixels, int width, int height,
                         const std::string& alphabet, int scale) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
    return "";
  }
  TempFolder folder;
  const auto image = folder.path() / "text.ppm";
  WriteEnlargedPpm(image, pixels, width, height, scale);
  // --psm 7: the image is a single line of text.
  ChildProcess tesseract(
      {{TAVRIK_TESSERACT, image.string(), (folder.path() / "text").string(), "--dpi", "300",
        "--psm", "7", "-c", "tessedit_char_whitelist=" + alphabet},
       {{"OMP_THREAD_LIMIT", "1"}},
       "",
       (folder.path() / "log").string()});
  int status = 0;
  if (!tesseract.WaitForExit(status, kTimeoutMs)) return "";
  std::string text = ReadFile(folder.path() / "text.txt").value_or("");
  // The recogniser ends its line with a newline and the page with a form feed.
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }),
      text.end());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace e2e
