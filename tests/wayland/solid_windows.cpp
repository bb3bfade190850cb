#include "solid_windows.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "driver/wait.h"

namespace e2e {
namespace {

using tavrik::PixelRect;

// The bounding box of the pixels of one colour; empty when none shows.
std::optional<PixelRect> BoxOf(const Screenshot& shot, std::uint32_t colour) {
  const std::optional<Rect> box = shot.BoxOf(colour);
  if (!box) return std::nullopt;
  return PixelRect{box->x, box->y, box->x + box->width, box->y + box->height};
}

// sway's solid background comes out of its renderer a step off here and there.
bool NearlyEqual(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int difference =
        static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    if (std::abs(difference) > 2) return false;
  }
  return true;
}

// The box grown by each line beside it that holds a pixel of neither the desktop nor a test
// window: a title bar, a border.
PixelRect FramedBox(const Screenshot& shot, PixelRect box, std::uint32_t desktop) {
  const auto is_frame = [&](int x, int y) {
    const std::uint32_t pixel = shot.At(x, y);
    return !NearlyEqual(pixel, desktop) && pixel != kFirstWindow.colour &&
           pixel != kSecondWindow.colour;
  };
  const auto row_framed = [&](int y) {
    if (y < 0 || y >= shot.height) return false;
    for (int x = box.left; x < box.right; ++x) {
      if (is_frame(x, y)) return true;
    }
    return false;
  };
  const auto column_framed = [&](int x) {
    if (x < 0 || x >= shot.width) return false;
    for (int y = box.top; y < box.bottom; ++y) {
      if (is_frame(x, y)) return true;
    }
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (row_framed(box.top - 1)) grew = true, --box.top;
    if (row_framed(box.bottom)) grew = true, ++box.bottom;
    if (column_framed(box.left - 1)) grew = true, --box.left;
    if (column_framed(box.right)) grew = true, ++box.right;
  }
  return box;
}

std::string Hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}

}  // namespace

bool SolidWindows::Open(const SolidWindow& window, bool through_xwayland) {
  auto env =
      through_xwayland ? compositor_.XClientEnvironment() : compositor_.WaylandClientEnvironment();
  env["GDK_BACKEND"] = through_xwayland ? "x11" : "wayland";
  open_[window.title] = std::make_unique<ChildProcess>(
      ProgramSpec{{TAVRIK_SOLID_WINDOW, window.title, Hex(window.colour),
                   std::to_string(window.width), std::to_string(window.height)},
                  env,
                  "",
                  ""});
  if (compositor_.kind() == CompositorKind::kSway) {
    if (!WaitUntil([&] { return BoxOf(compositor_.Capture(), window.colour).has_value(); })) {
      return false;
    }
    const std::string command = "[title=\"" + std::string(window.title) +
                                "\"] floating enable, move position " +
                                std::to_string(window.sway_x) + " " + std::to_string(window.sway_y);
    if (!SwayCommand(compositor_, {command})) return false;
  }
  return WaitUntil([&] {
    const auto box = BoxOf(compositor_.Capture(), window.colour);
    return box && box->right - box->left == window.width && box->bottom - box->top == window.height;
  });
}

std::optional<PixelRect> SolidWindows::SeenOnScreen(const SolidWindow& window) {
  const Screenshot shot = compositor_.Capture();
  const auto box = BoxOf(shot, window.colour);
  if (!box) return std::nullopt;
  return FramedBox(shot, *box, shot.At(0, 0));
}

bool SolidWindows::ClickOn(const SolidWindow& window) {
  const auto box = BoxOf(compositor_.Capture(), window.colour);
  if (!box) return false;
  compositor_.MovePointer(box->left + 5, box->top + 5);
  compositor_.Click(1);
  return true;
}

}  // namespace e2e
