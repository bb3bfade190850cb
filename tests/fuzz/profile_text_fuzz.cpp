// The INI engine on any text: no crash, no undefined behaviour, and a key written is read back
// while every other key keeps its value.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "settings/profile_text.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrik::fuzz::FuzzInput input(data, size);
  const std::string section = input.Field(), key = input.Field(), value = input.Field();
  const std::string other_section = input.Field(), other_key = input.Field();
  const std::string text = input.Rest();

  // Reading anything, with any names, is safe.
  const std::string other_before = tavrik::ProfileLookup(text, other_section, other_key);
  tavrik::ProfileLookup(text, section, key);
  const std::string written = tavrik::ProfileReplace(text, section, key, value);
  if (!tavrik::fuzz::IsPlainName(section) || !tavrik::fuzz::IsPlainName(key) ||
      !tavrik::fuzz::IsPlainValue(value)) {
    return 0;
  }
  Check(tavrik::ProfileLookup(written, section, key) == value);
  Check(tavrik::ProfileReplace(written, section, key, value) == written);
  const bool same_key =
      SameNameIgnoringCase(section, other_section) && SameNameIgnoringCase(key, other_key);
  if (!same_key) Check(tavrik::ProfileLookup(written, other_section, other_key) == other_before);
  return 0;
}
