#include "watch_expectations.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "driver/screen_text.h"

namespace e2e {

const std::vector<Rect>& Outline() {
  static const std::vector<Rect> kOutline = {
      {8, 1, 9, 5},   {7, 6, 11, 1},  {6, 7, 13, 2},  {5, 9, 15, 1},  {4, 10, 17, 2},
      {3, 12, 19, 2}, {2, 14, 21, 1}, {1, 15, 23, 3}, {2, 18, 21, 1}, {3, 19, 19, 2},
      {4, 21, 17, 2}, {5, 23, 15, 1}, {6, 24, 13, 2}, {7, 26, 11, 1}, {8, 27, 9, 5},
  };
  return kOutline;
}

std::set<Pixel> PixelsOf(const std::vector<Rect>& rects) {
  std::set<Pixel> pixels;
  for (const Rect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) pixels.insert({x, y});
    }
  }
  return pixels;
}

Rect WatchParkedOver(const Rect& outer) {
  const double d = std::nearbyint(outer.width * 15.0 - 375.0);
  const double left_twips = outer.x * 15.0 + std::trunc(d / 2);
  return {static_cast<int>(std::nearbyint(left_twips / 15.0)), outer.y - 4, kWatchWidth,
          kWatchHeight};
}

std::string Describe(const std::optional<Rect>& r) {
  if (!r) return "(none)";
  return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->width) + "x" +
         std::to_string(r->height);
}

bool IsTipText(const std::string& text) {
  static const std::regex kDateTime(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
  return std::regex_match(text, kDateTime);
}

tavrik::LocalTime ParseTip(const std::string& text) {
  tavrik::LocalTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

std::string ReadTipText(const std::vector<std::uint32_t>& pixels, const Rect& tip) {
  return ReadTextLine(pixels, tip.width, tip.height, "0123456789/: ");
}

GoldenWatch GoldenWatchIn(int theme) {
  static const char* const kGoldens[][2] = {
      {"10:10:15", "watch-101015-theme0.txt"},
      {"09:45:40", "watch-094540-theme1.txt"},
      {"15:00:30", "watch-150030-theme2.txt"},
      {"12:30:00", "watch-123000-theme3.txt"},
  };
  const auto& [time, name] = kGoldens[theme];
  return {std::string("@2004-05-06 ") + time + " x0.1", golden::LoadGolden(std::string(name))};
}

bool ShowsGolden(const GoldenWatch& golden, const std::vector<std::uint32_t>& screen) {
  return golden::Differences(golden.picture, screen, kWatchWidth).empty();
}

std::optional<std::string> IniValue(const std::optional<std::string>& text,
                                    const std::string& key) {
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

std::string TwipsText(int pixels) { return std::to_string(pixels * kTwipsPerPixel); }

std::string BlendedAmiss(const golden::GoldenPicture& picture,
                         const std::vector<std::uint32_t>& shown, std::uint32_t backdrop,
                         double alpha, const std::function<bool(int x, int y)>& skipped) {
  for (int y = 0; y < kWatchHeight; ++y) {
    for (int x = 0; x < kWatchWidth; ++x) {
      if (skipped && skipped(x, y)) continue;
      const std::uint32_t seen = shown[static_cast<std::size_t>(y) * kWatchWidth + x];
      const auto watch = picture.At(x, y);
      for (int shift : {16, 8, 0}) {
        const double back = backdrop >> shift & 0xFF;
        const double expected = watch ? alpha * (*watch >> shift & 0xFF) + (1 - alpha) * back : back;
        const double got = seen >> shift & 0xFF;
        if (std::abs(got - expected) > 2) {
          std::ostringstream said;
          said << "at " << x << "," << y << " channel " << shift << ": " << got << ", expected "
               << expected << " at alpha " << alpha;
          return said.str();
        }
      }
    }
  }
  return "";
}

}  // namespace e2e
