#include "clock/tooltip_text.h"

#include <charconv>
#include <cstdlib>

namespace tavrik {
namespace {

// `value` in at least `width` characters, zeros after any sign, as printf's "%0*d" writes it;
// a tick writes six of them, so this stays clear of the whole of printf.
void AppendPadded(int value, int width, std::string& text) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, std::llabs(value)).ptr;
  const int sign = value < 0 ? 1 : 0;
  if (sign) text += '-';
  for (int pad = width - sign - static_cast<int>(end - digits); pad > 0; --pad) text += '0';
  text.append(digits, end);
}

}  // namespace

void WriteTooltipText(const LocalTime& t, std::string& text) {
  text.clear();  // the buffer stays
  AppendPadded(t.year, 4, text);
  text += '/';
  AppendPadded(t.month, 2, text);
  text += '/';
  AppendPadded(t.day, 2, text);
  text += ' ';
  AppendPadded(t.hour, 2, text);
  text += ':';
  AppendPadded(t.minute, 2, text);
  text += ':';
  AppendPadded(t.second, 2, text);
}

}  // namespace tavrik
