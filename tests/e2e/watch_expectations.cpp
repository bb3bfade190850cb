#include "watch_expectations.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "assets/face_pictures.h"
#include "clock/hand_geometry.h"
#include "skin/themes.h"
#include "skin/watch_picture.h"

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

bool IsTipText(const std::string& title) {
  static const std::regex kDateTime(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
  return std::regex_match(title, kDateTime);
}

tavrik::LocalTime ParseTip(const std::string& text) {
  tavrik::LocalTime t;
  std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
              &t.second);
  return t;
}

tavrik::PixelImage ComposedWatch(int theme_index, const tavrik::LocalTime& t, int second_phase) {
  const double tpp = kTwipsPerPixel;
  const tavrik::Theme theme = tavrik::ThemeFor(theme_index);
  tavrik::LineShape second{0, 0, 0, 0, theme.second_hand};
  tavrik::LineShape minute{0, 0, 0, 0, theme.minute_hand};
  tavrik::LineShape hour{0, 0, 0, 0, theme.hour_hand};
  const tavrik::Pivot pivot = tavrik::HandPivot(tpp, tpp);
  tavrik::DrawHand(second, tavrik::SecondHandAngle(t.second),
                   tavrik::kSecondHandLength - second_phase, pivot, tpp, tpp);
  tavrik::DrawHand(minute, tavrik::MinuteHandAngle(t.minute), tavrik::kMinuteHandLength, pivot, tpp,
                   tpp);
  tavrik::DrawHand(hour, tavrik::HourHandAngle(t.hour, t.minute), tavrik::kHourHandLength, pivot,
                   tpp, tpp);
  const tavrik::LineShape* hands[] = {&hour, &minute, &second};
  return tavrik::ComposeWatchPicture(&tavrik::FacePicture(theme.face_picture), hands, tpp, tpp);
}

bool SameInsideOutline(const std::vector<std::uint32_t>& screen, const tavrik::PixelImage& want) {
  if (screen.size() != static_cast<std::size_t>(want.width) * want.height) return false;
  for (const auto& [x, y] : PixelsOf(Outline())) {
    if (screen[static_cast<std::size_t>(y) * want.width + x] != want.At(x, y)) return false;
  }
  return true;
}

bool ShowsThemeAtFakedTime(const std::vector<std::uint32_t>& screen, int theme) {
  for (int second_of_run = 0; second_of_run < 120; ++second_of_run) {
    const int since_ten = 10 * 60 + 15 + second_of_run;  // seconds after 10:00:00
    const tavrik::LocalTime t{2004, 5, 6, 10, since_ten / 60, since_ten % 60};
    for (int phase : {0, 1}) {
      if (SameInsideOutline(screen, ComposedWatch(theme, t, phase))) return true;
    }
  }
  return false;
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

}  // namespace e2e
