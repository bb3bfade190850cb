// The Windows release zip as a user downloads it: what it holds, the version details that
// Windows shows for its tavrik.exe (read under Wine through the real version.dll), and that
// the program stays small and needs no DLL beyond the system's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/files.h"
#include "driver/process.h"

namespace {

namespace fs = std::filesystem;

const fs::path kZip = fs::path(TAVRIK_WINDOWS_BUILD_DIR) / "Tavrik-1.0.0-windows-x64.zip";

// A command's standard output; "" if it could not run.
std::string OutputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      out.append(buffer.data(), n);
    }
    ::pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class WindowsZip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kZip)) << kZip << " missing: cpack --preset windows makes it";
    OutputOf("unzip -q -o '" + kZip.string() + "' -d '" + unpacked_.path().string() + "'");
  }
  fs::path Unpacked(const std::string& name) const { return unpacked_.path() / name; }

 private:
  e2e::TempFolder unpacked_;
};

TEST_F(WindowsZip, HoldsTheProgramItsReadmeAndTheLicenceAndNothingElse) {
  auto names = Lines(OutputOf("unzip -Z1 '" + kZip.string() + "'"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LICENSE.txt", "README.txt", "tavrik.exe"}));
  const auto licence = e2e::ReadFile(Unpacked("LICENSE.txt")).value_or("");
  EXPECT_NE(licence.find("MIT License\r\n"), std::string::npos) << "CRLF lines, for Notepad";
  const auto readme = e2e::ReadFile(Unpacked("README.txt")).value_or("");
  EXPECT_NE(readme.find("Tavrik.ini beside tavrik.exe"), std::string::npos) << readme;
}

TEST_F(WindowsZip, ProgramShowsItsDetailsToWindows) {
  fs::copy_file(TAVRIK_VERSION_PROBE, Unpacked("version_probe.exe"));
  const std::string output = Unpacked("probe.txt").string();
  e2e::ChildProcess probe({{TAVRIK_WINE, "version_probe.exe", "tavrik.exe"},
                           {{"WINEPREFIX", TAVRIK_WINE_PREFIX},  // TMPDIR unset by ctest
                            {"WINEDEBUG", "-all"},
                            {"WINEDLLOVERRIDES", "mscoree,mshtml="}},
                           Unpacked("").string(),
                           output});
  int status = -1;
  ASSERT_TRUE(probe.WaitForExit(status, 120'000)) << "the probe did not end under Wine";
  std::map<std::string, std::string> fields;
  for (const std::string& line : Lines(e2e::ReadFile(output).value_or(""))) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  const std::map<std::string, std::string> expected{
      {"Translation", "0409-04b0"},
      {"CompanyName", "The Tavrik makers"},
      {"FileDescription", "Tavrik"},
      {"FileVersion", "1.0.0.0"},
      {"LegalCopyright", "(C) 2026 The Tavrik makers"},  // as the About box says it
      {"OriginalFilename", "tavrik.exe"},
      {"ProductName", "Tavrik"},
      {"ProductVersion", "1.0.0.0"},
      {"FixedFileVersion", "1.0.0.0"},
      {"FixedProductVersion", "1.0.0.0"},
      {"FileType", "application"},
  };
  EXPECT_EQ(fields, expected) << e2e::ReadFile(output).value_or("(no output)");
}

TEST_F(WindowsZip, ProgramIsSmallAndImportsOnlySystemDlls) {
  const fs::path exe = Unpacked("tavrik.exe");
  // Statically linked with its C++ runtime, the whole program with its options stays within a
  // quarter of a megabyte.
  EXPECT_LE(fs::file_size(exe), 256u * 1024);
  std::set<std::string> dlls;
  for (const std::string& line :
       Lines(OutputOf("x86_64-w64-mingw32-objdump -p '" + exe.string() + "'"))) {
    const auto at = line.find("DLL Name: ");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 10);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    dlls.insert(name);
  }
  const std::set<std::string> system{"comctl32.dll", "dwmapi.dll", "gdi32.dll",
                                     "kernel32.dll", "msvcrt.dll", "user32.dll"};
  EXPECT_FALSE(dlls.empty());
  EXPECT_TRUE(std::includes(system.begin(), system.end(), dlls.begin(), dlls.end()))
      << "imports " << ::testing::PrintToString(dlls);
  // Debug sections and the symbol table are gone.
  EXPECT_EQ(OutputOf("x86_64-w64-mingw32-objdump -h '" + exe.string() + "' | grep -c debug"),
            "0\n");
  EXPECT_EQ(OutputOf("x86_64-w64-mingw32-nm '" + exe.string() + "' 2>&1 | grep -c ' T '"), "0\n");
}

}  // namespace
