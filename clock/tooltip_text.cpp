#include "clock/tooltip_text.h"

#include <cstdio>

namespace tavrik {

std::string TooltipText(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace tavrik
