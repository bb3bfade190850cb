// A Platform that keeps everything in memory and records what the core asked of it, so the
// core's handlers can be run without a window system.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "settings/profile_text.h"

namespace tavrik::testing {

// EndProgram must not return; the fake throws this instead of ending the test run.
struct ProgramEnded {};

// Keeps the outline bytes it was built from, so a test can see in applied_region what the core
// passed to ExtCreateRegion.
class FakeRegion : public NativeRegion {
 public:
  // In the initialiser the inner name is the parameter, not the member, so the caller's vector is
  // moved into the field.
  explicit FakeRegion(std::vector<std::byte> bytes) : bytes(std::move(bytes)) {}
  std::vector<std::byte> bytes;
};

class FakePlatform : public Platform {
 public:
  // What the fake pretends the system is.
  PixelSize screen{1920, 1080};
  std::vector<Monitor> monitors;  // none: one primary monitor of the screen's size at (0, 0)
  double twips_per_pixel = 15;
  double dpi = 96;  // of the monitor that holds the watch
  LocalTime now{2004, 5, 6, 10, 10, 15};
  std::string ini_text;  // the settings file; meaningful only while ini_exists
  bool ini_exists = false;
  std::string folder = "C:\\Tools";
  char separator = '\\';
  bool region_fails = false;
  bool shape_fails = false;
  WindowRef foreground = 0;
  std::map<WindowRef, std::string> titles;
  std::map<WindowRef, PixelRect> rects;
  std::deque<int> popup_choices;              // ids PopupMenu returns, in order; 0 when empty
  std::function<void()> on_process_messages;  // runs inside ProcessMessages
  std::function<void()> on_popup;             // runs while the menu is "open"
  std::function<void()> on_about;             // runs while the About box is "open"
  PixelPoint drop_at{0, 0};                   // where a drag leaves the window
  bool shift_held = false;                    // at the next mouse event
  bool can_set_opacity = true;
  bool watch_answers_clicks_back = false;     // a click-through watch with our key runs

  // What the core did.
  PixelRect window{};
  bool created = false;
  bool shown_topmost = false;
  int pictures_shown = 0;
  PixelImage picture;
  int picture_factor = 0;
  std::string tooltip;
  std::vector<bool> timer_changes;                      // true: started, false: stopped
  std::vector<std::chrono::milliseconds> timer_delays;  // each start's delay, in order
  bool timer_enabled = false;
  int messages_processed = 0;
  std::vector<std::string> activated;
  int drags = 0;
  std::vector<std::vector<MenuEntry>> popups;
  std::vector<AboutBoxLayout> abouts;
  std::vector<std::pair<std::string, std::string>> message_boxes;  // text, caption
  std::vector<std::string> reads;                                  // "SECTION/KEY" in order
  std::vector<std::string> writes;                                 // "SECTION/KEY=value" in order
  std::vector<std::string> paths;
  std::vector<std::byte> applied_region;
  std::vector<PixelPoint> moves;
  std::vector<WindowLayer> layers;         // each SetClockWindowLayer, in order
  std::vector<bool> click_through;         // each SetClickThrough
  std::vector<int> opacities;              // each SetClockWindowOpacity
  std::vector<std::string> listen_keys;    // each ListenForClicksBack
  std::vector<std::string> asked_keys;     // each AskForClicksBack

  // Built anew on each call, so a test can change screen or monitors after start-up and the core's
  // next query sees the new layout.
  std::vector<Monitor> Monitors() override {
    if (!monitors.empty()) return monitors;
    return {{{0, 0, screen.width, screen.height}, true}};
  }
  double TwipsPerPixelX() override { return twips_per_pixel; }
  double TwipsPerPixelY() override { return twips_per_pixel; }
  double ClockWindowDpi() override { return dpi; }

  // The events object is dropped, so no event ever reaches the core from here; tests call the
  // form's handlers themselves.
  void CreateClockWindow(ClockEvents&) override { created = true; }
  PixelRect ClockWindowRect() override { return window; }
  // Keeps the top left corner and moves the other two edges. The window starts with no size, so a
  // test that skips start-up must call this before it relies on the watch's width.
  void SetClockWindowSize(PixelSize size) override {
    window.right = window.left + size.width;
    window.bottom = window.top + size.height;
  }
  // Logs the move, then applies it. A drag goes straight to SetWindowOrigin, so moves holds just
  // what the core asked for and not where the user left the window.
  void MoveClockWindow(PixelPoint p) override {
    moves.push_back(p);
    SetWindowOrigin(p);
  }
  // Width and height are taken before the rectangle is overwritten, because the new right and
  // bottom edges are computed from them.
  void SetWindowOrigin(PixelPoint p) {
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    window = {p.x, p.y, p.x + w, p.y + h};
  }
  void ShowClockWindowTopMost() override { shown_topmost = true; }
  void ShowPicture(const PixelImage& image, int factor) override {
    picture = image;
    picture_factor = factor;
    ++pictures_shown;
  }
  void SetToolTip(const std::string& text) override { tooltip = text; }
  void SetWindowIcon(const IconImage&) override {}

  // Copies the bytes, so the region stays valid after the caller's buffer is gone. With
  // region_fails set it returns null, as a failed creation.
  std::unique_ptr<NativeRegion> ExtCreateRegion(std::span<const std::byte> data) override {
    if (region_fails) return nullptr;
    return std::make_unique<FakeRegion>(std::vector<std::byte>(data.begin(), data.end()));
  }
  // On failure applied_region keeps its old content. The cast holds because regions come from
  // ExtCreateRegion above; a null region must not be passed, since it is dereferenced unchecked.
  bool SetWindowRgn(std::unique_ptr<NativeRegion> region) override {
    if (shape_fails) return false;
    applied_region = static_cast<FakeRegion&>(*region).bytes;
    return true;
  }

  void StartTimer(std::chrono::milliseconds delay) override {
    timer_enabled = true;
    timer_changes.push_back(true);
    timer_delays.push_back(delay);
  }
  // Logged even if the timer was already stopped, so timer_changes shows the calls in order and
  // not just the changes of state.
  void StopTimer() override {
    timer_enabled = false;
    timer_changes.push_back(false);
  }
  void ProcessMessages() override {
    ++messages_processed;
    // Emptying the hook before calling it lets the hook run a tick that comes back here: the inner
    // call finds no hook and returns, where otherwise it would recurse without end.
    if (on_process_messages) std::exchange(on_process_messages, nullptr)();
  }

  WindowRef ForegroundWindow() override { return foreground; }
  // Looking up an unknown window adds an empty title for it. The cut counts bytes, not characters,
  // so a limit inside a multi-byte character splits it.
  void ReadWindowTitle(WindowRef w, std::size_t max_bytes, std::string& title) override {
    title = titles[w].substr(0, max_bytes);
  }
  std::optional<PixelRect> WindowOuterRect(WindowRef w) override {
    auto it = rects.find(w);
    if (it == rects.end()) return std::nullopt;
    return it->second;
  }
  void ActivateWindowTitled(const std::string& title) override { activated.push_back(title); }
  // Returns at once with the window at drop_at, whatever its position before; a test for a press
  // without movement sets drop_at to the current origin.
  void DragClockWindow() override {
    ++drags;
    SetWindowOrigin(drop_at);
  }

  // The entries are copied before on_popup runs, so the log shows the menu as it was opened. The
  // hook runs before a choice is taken, so it may still add one to popup_choices.
  int PopupMenu(const std::vector<MenuEntry>& entries) override {
    popups.push_back(entries);
    if (on_popup) std::exchange(on_popup, nullptr)();
    if (popup_choices.empty()) return 0;
    const int id = popup_choices.front();
    popup_choices.pop_front();
    return id;
  }
  void ShowAboutModal(const AboutBoxLayout& layout) override {
    abouts.push_back(layout);
    if (on_about) std::exchange(on_about, nullptr)();
  }
  void MessageBox(const std::string& text, const std::string& caption) override {
    message_boxes.emplace_back(text, caption);
  }

  bool ShiftHeld() override { return shift_held; }
  void SetClockWindowLayer(WindowLayer layer) override { layers.push_back(layer); }
  void SetClickThrough(bool on) override { click_through.push_back(on); }
  bool CanSetOpacity() override { return can_set_opacity; }
  void SetClockWindowOpacity(int percent) override { opacities.push_back(percent); }
  void ListenForClicksBack(const std::string& key) override { listen_keys.push_back(key); }
  bool AskForClicksBack(const std::string& key) override {
    asked_keys.push_back(key);
    return watch_answers_clicks_back;
  }

  LocalTime Now() override { return now; }

  std::string SettingsFolder() override { return folder; }
  char PathSeparator() override { return separator; }
  // Reads and writes share paths, in call order. While ini_exists is false the value is empty,
  // even if ini_text holds something.
  void GetPrivateProfileString(const std::string& section, const std::string& key,
                               std::span<char> buffer, const std::string& path) override {
    reads.push_back(section + "/" + key);
    paths.push_back(path);
    const std::string value = ini_exists ? ProfileLookup(ini_text, section, key) : "";
    // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of the value. The
    // buffer must hold at least one byte, or the subtraction wraps around.
    const std::size_t n = std::min(value.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), value.data(), n);
    buffer[n] = '\0';
  }
  // The first write creates the file from empty text and ignores any leftover ini_text; later
  // reads then find the value.
  void WritePrivateProfileString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path) override {
    writes.push_back(section + "/" + key + "=" + value);
    paths.push_back(path);
    ini_text = ProfileReplace(ini_exists ? ini_text : "", section, key, value);
    ini_exists = true;
  }

  int Run() override { return 0; }
  // The exception unwinds out of the handler that called this, so nothing after the call runs and
  // a test can expect ProgramEnded.
  [[noreturn]] void EndProgram() override { throw ProgramEnded{}; }
};

}  // namespace tavrik::testing
