// UTF-8 text of the core as the wide text that the W functions take.
#pragma once

#include <string>

namespace tavrik::win32 {

// Converted explicitly rather than through the ANSI code page, so Japanese captions
// survive on systems whose code page is not Shift-JIS.
std::wstring Widen(const std::string& utf8);
// The same into `wide`, which keeps its buffer when the text fits.
void Widen(const std::string& utf8, std::wstring& wide);

}  // namespace tavrik::win32
