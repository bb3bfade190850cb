// The desktop's monitors as the system lists them, and message boxes placed on one.
#pragma once

#include "platform/win32/win32_api.h"

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavrik::win32 {

std::vector<Monitor> ListMonitors();
// The same into `monitors`, which keeps its buffer when the list fits.
void ListMonitors(std::vector<Monitor>& monitors);

// MessageBoxW with no owner, centred on the monitor instead of where the system puts it.
void MessageBoxOnMonitor(const std::wstring& text, const std::wstring& caption, UINT type,
                         const PixelRect& monitor);

}  // namespace tavrik::win32
