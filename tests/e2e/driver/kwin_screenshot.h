// KWin's screenshot: its D-Bus interface org.kde.KWin.ScreenShot2 writes the raw picture of
// the whole workspace, or of an area of it, into a pipe we hand it.
#pragma once

#include <string>

#include "driver/compositor.h"

namespace e2e {

// bus_address: the session bus KWin is on ("unix:path=..."). Throws std::runtime_error.
Screenshot CaptureKWinWorkspace(const std::string& bus_address);
Screenshot CaptureKWinArea(const std::string& bus_address, const Rect& area);

}  // namespace e2e
