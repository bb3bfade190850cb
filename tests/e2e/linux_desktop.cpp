#include "linux_desktop.h"

#include <filesystem>
#include <stdexcept>

namespace e2e {

LinuxDesktop::LinuxDesktop()
    : openbox_(xvfb_.display_name()), session_(std::make_unique<XSession>(xvfb_.display_name())) {}

LinuxDesktop::~LinuxDesktop() { tavrik_.Stop(); }

std::string LinuxDesktop::LogText() const {
  return ReadFile(folder_.path() / "tavrik.log").value_or("");
}

Window LinuxDesktop::StartTavrik(const std::string& ini_text) {
  const auto executable = folder_.path() / "tavrik";
  std::filesystem::copy_file(TAVRIK_EXECUTABLE, executable,
                             std::filesystem::copy_options::overwrite_existing);
  if (!ini_text.empty()) WriteFile(IniPath(), ini_text);
  tavrik_.Start({{executable.string()},
                 {{"DISPLAY", xvfb_.display_name()},
                  {"TZ", "UTC"},
                  {"LD_PRELOAD", TAVRIK_LIBFAKETIME},
                  {"FAKETIME", kFakeStart}},
                 folder_.path().string(),
                 (folder_.path() / "tavrik.log").string()});
  const auto window = session_->WaitForWindowByTitle("Tavrik");
  if (!window) {
    const auto unmapped = session_->FindWindowByTitle("Tavrik");
    throw std::runtime_error(std::string("no Tavrik window shown (") +
                             (unmapped ? "one exists unmapped" : "none exists") +
                             (tavrik_.Running() ? ", program running" : ", program ended") +
                             "); log: " + LogText());
  }
  return *window;
}

}  // namespace e2e
