// Splits a fuzzer's bytes into the parts a target needs: short names first, the rest as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tavrik::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  // Up to the next '\x01' (or the end): a field of its own.
  std::string Field() {
    const std::size_t end = rest_.find('\x01');
    std::string field(rest_.substr(0, end));
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return field;
  }
  std::string Rest() { return std::string(std::exchange(rest_, {})); }

 private:
  std::string_view rest_;
};

// Names as the program passes them: plain ASCII words.
inline bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 16) return false;
  for (char c : name) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!word && c != '_') return false;
  }
  return true;
}

// Values as the program writes them: one line, no quotes, no blanks at the ends.
inline bool IsPlainValue(std::string_view value) {
  if (value.find_first_of("\r\n\"'") != std::string_view::npos) return false;
  if (!value.empty() && (value.front() == ' ' || value.front() == '\t')) return false;
  return value.empty() || (value.back() != ' ' && value.back() != '\t');
}

}  // namespace tavrik::fuzz
