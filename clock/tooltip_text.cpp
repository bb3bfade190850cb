#include "clock/tooltip_text.h"

#include <algorithm>
#include <cstdio>

namespace tavrik {

void WriteTooltipText(const LocalTime& t, std::string& text) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.year,
                                   t.month, t.day, t.hour, t.minute, t.second);
  text.assign(buffer, static_cast<std::size_t>(std::clamp(length, 0, int{sizeof buffer} - 1)));
}

}  // namespace tavrik
