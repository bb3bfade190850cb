// A cursor theme whose every cursor is clear: where the compositor draws the pointer into
// the picture it composes, the screenshots still show what lies beneath it, as the
// compositors' own screenshots without the cursor do.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace e2e {

// Writes the theme into folder/icons under the names a compositor and its clients ask for
// (their own, "default" and Adwaita's); returns XCURSOR_PATH and XCURSOR_THEME for them.
std::map<std::string, std::string> WriteClearCursorTheme(const std::filesystem::path& folder);

}  // namespace e2e
