#include "driver/clear_cursor.h"

#include <cstdint>
#include <string>
#include <vector>

#include "driver/files.h"

namespace e2e {
namespace {

constexpr char kTheme[] = "tavrik-clear";
constexpr std::uint32_t kSize = 24;  // the nominal size compositors and toolkits ask for

void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// An Xcursor file: its header, a table of one image, and that image, every pixel clear.
std::string ClearCursorFile() {
  constexpr std::uint32_t kImageType = 0xFFFD0002;
  constexpr std::uint32_t kFileHeader = 16, kTableEntry = 12, kImageHeader = 36;
  std::string out = "Xcur";
  Put32(out, kFileHeader);
  Put32(out, 0x10000);  // version
  Put32(out, 1);        // images
  for (std::uint32_t value : {kImageType, kSize, kFileHeader + kTableEntry}) Put32(out, value);
  for (std::uint32_t value : {kImageHeader, kImageType, kSize, 1u, kSize, kSize, 0u, 0u, 0u}) {
    Put32(out, value);
  }
  out.append(static_cast<std::size_t>(kSize) * kSize * 4, '\0');
  return out;
}

// The names the freedesktop cursor specification and X's cursor font give the shapes.
const std::vector<std::string>& CursorNames() {
  static const std::vector<std::string> names{"default",
                                              "left_ptr",
                                              "arrow",
                                              "top_left_arrow",
                                              "pointer",
                                              "hand1",
                                              "hand2",
                                              "pointing_hand",
                                              "text",
                                              "xterm",
                                              "ibeam",
                                              "wait",
                                              "watch",
                                              "progress",
                                              "left_ptr_watch",
                                              "crosshair",
                                              "cross",
                                              "tcross",
                                              "move",
                                              "fleur",
                                              "all-scroll",
                                              "grab",
                                              "grabbing",
                                              "openhand",
                                              "closedhand",
                                              "dnd-move",
                                              "dnd-copy",
                                              "dnd-link",
                                              "dnd-none",
                                              "copy",
                                              "alias",
                                              "no-drop",
                                              "not-allowed",
                                              "forbidden",
                                              "help",
                                              "question_arrow",
                                              "context-menu",
                                              "cell",
                                              "vertical-text",
                                              "col-resize",
                                              "row-resize",
                                              "n-resize",
                                              "s-resize",
                                              "e-resize",
                                              "w-resize",
                                              "ne-resize",
                                              "nw-resize",
                                              "se-resize",
                                              "sw-resize",
                                              "ew-resize",
                                              "ns-resize",
                                              "nesw-resize",
                                              "nwse-resize",
                                              "size_hor",
                                              "size_ver",
                                              "size_bdiag",
                                              "size_fdiag",
                                              "size_all",
                                              "sb_h_double_arrow",
                                              "sb_v_double_arrow",
                                              "top_side",
                                              "bottom_side",
                                              "left_side",
                                              "right_side",
                                              "top_left_corner",
                                              "top_right_corner",
                                              "bottom_left_corner",
                                              "bottom_right_corner",
                                              "X_cursor",
                                              "pirate",
                                              "zoom-in",
                                              "zoom-out"};
  return names;
}

}  // namespace

std::map<std::string, std::string> WriteClearCursorTheme(const std::filesystem::path& folder) {
  const auto icons = folder / "icons";
  const std::string cursor = ClearCursorFile();
  for (const char* theme : {kTheme, "default", "Adwaita"}) {
    const auto cursors = icons / theme / "cursors";
    std::filesystem::create_directories(cursors);
    WriteFile(icons / theme / "index.theme", std::string("[Icon Theme]\nName=") + theme + "\n");
    for (const std::string& name : CursorNames()) WriteFile(cursors / name, cursor);
  }
  return {{"XCURSOR_PATH", icons.string()},
          {"XCURSOR_THEME", kTheme},
          {"XCURSOR_SIZE", std::to_string(kSize)}};
}

}  // namespace e2e
