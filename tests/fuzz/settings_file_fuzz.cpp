// The settings layer on real files: any bytes as Tavrik.ini are read through ReadIni, one key
// is written through WriteIni, and the file afterwards holds that key with every other key
// as it was; a file over the size limit is never replaced. The folder is on a memory file
// system when there is one, so that flushing to disk costs nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/posix_settings_access.h"
#include "platform/posix/whole_file.h"
#include "settings/profile_text.h"
#include "settings/settings_file.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Made once, and removed when the fuzzer ends; never destroyed, so the removal can use it.
const std::string& Folder() {
  static const std::string* const folder = [] {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    auto* pattern = new std::string(std::string(base) + "/tavrik-fuzz-XXXXXX");
    if (::mkdtemp(pattern->data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Folder(), ignored);
    });
    return pattern;
  }();
  return *folder;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrik::fuzz::FuzzInput input(data, size);
  const std::string key = input.Field(), value = input.Field();
  const std::string text = input.Rest();
  const std::string path = Folder() + "/Tavrik.ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

  tavrik::PosixSettingsAccess access({Folder(), Folder() + "/config"});
  std::string colour, fix;
  {
    const tavrik::OneSettingsReading reading(access);
    colour = tavrik::ReadIni(access, "WATCH", "COLOR");
    fix = tavrik::ReadIni(access, "WATCH", "FIX");
    tavrik::ReadIni(access, "LOCATION", key);
  }
  tavrik::WriteIni(access, "LOCATION", key, value);

  const std::string after = FileText(path);
  if (text.size() > tavrik::kLargestSettingsFile) {
    Check(after == text);
    return 0;
  }
  if (!tavrik::fuzz::IsPlainName(key) || !tavrik::fuzz::IsPlainValue(value)) return 0;
  Check(after == tavrik::ProfileReplace(text, "LOCATION", key, value));
  // What ReadIni sees: at most 510 bytes, blanks cut at the ends.
  const auto trimmed = [](std::string s) {
    s = s.substr(0, 510);
    s = s.substr(0, s.find('\0'));  // the value ends at its first NUL, as a C string does
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  Check(tavrik::ReadIni(access, "LOCATION", key) == trimmed(value));
  if (key != "COLOR" && key != "FIX") Check(tavrik::ReadIni(access, "WATCH", "COLOR") == colour);
  return 0;
}
