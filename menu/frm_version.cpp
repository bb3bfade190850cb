#include "menu/frm_version.h"

#include <algorithm>
#include <array>
#include <optional>

#include "assets/program_icon.h"
#include "product_info.h"
#include "skin/zoom.h"

namespace tavrik {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;  // colour value of RGB(255, 255, 255)
constexpr int kShiftJis = 128;
constexpr int kAnsi = 0;

// Made once per zoom and kept, since the layout only points at its picture.
const IconImage& Image1Picture(int zoom) {
  static std::array<std::optional<IconImage>, kMaxZoom + 1> icons;
  std::optional<IconImage>& icon = icons[static_cast<std::size_t>(zoom)];
  if (!icon) icon = Zoomed(ProgramIcon(), zoom);
  return *icon;
}

}  // namespace

AboutBoxLayout frm_Version(int icon_zoom) {
  AboutBoxLayout box;
  box.caption = "バージョン情報";
  box.client_width = 3945;
  box.client_height = 1125;
  box.ok = {3075, 120, 795, 345, "OK", true};  // Command1
  box.labels = {
      {870, 180, 2220, 285, "タヴリク", "ＭＳ Ｐ明朝", 11.25, true, kShiftJis},  // Label3
      {1515, 525, 1515, 285, std::string("Version ") + kProductVersion, "Times New Roman", 9.75,
       true, kAnsi},  // Label2
      {780, 930, 2775, 225, kProductNotice, "", 0, false, kAnsi},
  };
  // The rule under the version: a white line just above a two-pixel dark one.
  box.lines = {
      {-135, 870, 10330, 870, kWhite, 1},
      {-45, 885, 10330, 885, std::nullopt, 2},
      {-60, 870, 10330, 870, kWhite, 1},
  };
  box.image_left = 180;
  box.image_top = 210;
  box.icon = &Image1Picture(std::clamp(icon_zoom, 1, kMaxZoom));
  return box;
}

}  // namespace tavrik
