// The desktop's monitors, from RandR and Xinerama.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/platform.h"

namespace tavrik::x11 {

// RandR 1.5 monitors when it lists more than one (nested and older servers list only the
// first), else the Xinerama heads with head 0 as the primary, else the whole screen; RandR
// marks its primary output's monitor.
std::vector<Monitor> ListMonitors(Display* display);

}  // namespace tavrik::x11
