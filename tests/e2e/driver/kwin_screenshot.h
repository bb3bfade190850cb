// KWin's screenshot: its D-Bus interface org.kde.KWin.ScreenShot2 writes the raw picture of
// the whole workspace into a pipe we hand it.
#pragma once

#include <string>

#include "driver/compositor.h"

namespace e2e {

// bus_address: the session bus KWin is on ("unix:path=..."). Throws std::runtime_error.
Screenshot CaptureKWinWorkspace(const std::string& bus_address);

}  // namespace e2e
