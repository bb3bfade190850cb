#include "wine_desktop.h"

#include <stdexcept>

namespace e2e {
namespace {

constexpr int kWineServerTimeoutMs = 30000;

std::map<std::string, std::string> WineEnvironment() {
  return {{"WINEPREFIX", TAVRIK_WINE_PREFIX},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="},
          {"TZ", "UTC"},
          // libfaketime reaches every process Wine starts, the wineserver included. Only the
          // wall clock stands still: timers run on the monotonic clock, which keeps going.
          {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
          {"FAKETIME", kWineFrozenTime},
          {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
          // Faked file times would make Wine think its prefix outdated and rebuild it.
          {"NO_FAKE_STAT", "1"}};
}

void RunWineServer(const std::string& option) {
  ChildProcess server({{TAVRIK_WINESERVER, option}, WineEnvironment(), "", ""});
  int status = 0;
  if (!server.WaitForExit(status, kWineServerTimeoutMs)) server.Stop();
}

}  // namespace

WineDesktop::WineDesktop()
    : openbox_(xvfb_.display_name()), session_(std::make_unique<XSession>(xvfb_.display_name())) {
  if (!std::filesystem::exists(std::filesystem::path(TAVRIK_WINE_PREFIX) / ".tavrik-ready")) {
    throw std::runtime_error("no Wine prefix at " TAVRIK_WINE_PREFIX "; run scripts/wine-prefix");
  }
  StopWineServer();  // a server left by an earlier test would carry its display and clock
}

WineDesktop::~WineDesktop() {
  tavrik_.Stop();
  StopWineServer();
}

void WineDesktop::StopWineServer() {
  RunWineServer("-k");
  RunWineServer("-w");
}

std::string WineDesktop::LogText() const {
  return ReadFile(folder_.path() / "wine.log").value_or("");
}

Window WineDesktop::StartTavrik(const std::string& ini_text) {
  if (!std::filesystem::exists(TAVRIK_WINDOWS_EXE)) {
    throw std::runtime_error("no " TAVRIK_WINDOWS_EXE "; build the windows preset first");
  }
  const auto executable = folder_.path() / "tavrik.exe";
  std::filesystem::copy_file(TAVRIK_WINDOWS_EXE, executable,
                             std::filesystem::copy_options::overwrite_existing);
  if (!ini_text.empty()) WriteFile(IniPath(), ini_text);
  auto environment = WineEnvironment();
  environment["DISPLAY"] = xvfb_.display_name();
  tavrik_.Start({{TAVRIK_WINE, executable.string()},
                 environment,
                 folder_.path().string(),
                 (folder_.path() / "wine.log").string()});
  const auto window = session_->WaitForWindowByTitle("Tavrik");
  if (!window) throw std::runtime_error("no Tavrik window; log: " + LogText());
  return *window;
}

}  // namespace e2e
