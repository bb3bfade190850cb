#include "platform/win32/win32_text.h"

#include "platform/win32/win32_api.h"

namespace tavrik::win32 {

std::wstring Widen(const std::string& utf8) {
  std::wstring wide;
  Widen(utf8, wide);
  return wide;
}

void Widen(const std::string& utf8, std::wstring& wide) {
  if (utf8.empty()) {
    wide.clear();
    return;
  }
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  wide.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
}

}  // namespace tavrik::win32
