/*
 * Brings up a test's X server, window manager and session, runs the program in a temporary folder,
 * and predicts where follow mode puts the watch. StartTavrik puts the executable and any ini text
 * in place before launching, then waits for the window or throws with the log. The destructor
 * stops the program while its folder and display still exist.
 */
#include "linux_desktop.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace e2e {

Rect WatchParkedOver(const Rect& outer) {
  const double d = std::nearbyint(outer.width * 15.0 - 375.0);
  const double left_twips = outer.x * 15.0 + std::trunc(d / 2);
  return {static_cast<int>(std::nearbyint(left_twips / 15.0)), outer.y - 4, 25, 33};
}

std::string Describe(const std::optional<Rect>& r) {
  if (!r) return "(none)";
  return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->width) + "x" +
         std::to_string(r->height);
}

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
