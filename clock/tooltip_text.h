// The date and time that hovering over the watch shows.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavrik {

// "yyyy/mm/dd hh:mm:ss" with leading zeros and a 24-hour clock. The separators are fixed:
// the clock was made for "/" and ":", whatever the regional settings say. Written into
// `text`, which keeps its buffer from one tick to the next.
void WriteTooltipText(const LocalTime& time, std::string& text);

}  // namespace tavrik
