// Runs the settings operations against the real Windows profile functions, one command per
// line on stdin, fields separated by tabs (values may hold blanks):
//
//   read<TAB>SECTION<TAB>KEY          prints [value]
//   write<TAB>SECTION<TAB>KEY<TAB>VALUE
//   path                              prints [path of the settings file]
//
// Brackets around every answer keep blanks at either end visible to the caller.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "settings/settings_file.h"

// After the portable headers, and without windows.h's A/W renaming of the two profile names,
// which would otherwise rename SettingsAccess's own members.
#include <windows.h>
#undef GetPrivateProfileString
#undef WritePrivateProfileString

namespace {

// What the Win32 back-end does for the settings, and nothing more.
class Kernel32SettingsAccess : public tavrik::SettingsAccess {
 public:
  std::string SettingsFolder() override {
    char module[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module, length);
    folder.erase(folder.rfind('\\') + 1);
    // Only a drive root keeps its backslash ("T:\"); any other folder loses it.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
  }
  char PathSeparator() override { return '\\'; }
  void GetPrivateProfileString(const std::string& section, const std::string& key,
                               std::span<char> buffer, const std::string& path) override {
    ::GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, buffer.data(),
                               static_cast<DWORD>(buffer.size()), path.c_str());
  }
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override {
    ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str());
  }
};

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const auto tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

void Answer(const std::string& text) { std::cout << '[' << text << "]\n" << std::flush; }

bool RunCommand(Kernel32SettingsAccess& access, const std::vector<std::string>& fields) {
  const std::string& command = fields[0];
  if (command == "read" && fields.size() == 3) {
    Answer(tavrik::ReadIni(access, fields[1], fields[2]));
  } else if (command == "write" && fields.size() == 4) {
    tavrik::WriteIni(access, fields[1], fields[2], fields[3]);
  } else if (command == "path" && fields.size() == 1) {
    Answer(tavrik::SettingsPath(access));
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main() {
  Kernel32SettingsAccess access;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!RunCommand(access, SplitTabs(line))) {
      std::cerr << "ini_probe: unknown command: " << line << '\n';
      return 2;
    }
  }
  return 0;
}
