// Boxes found in screenshots of a compositor's screen: where two captures differ, where a
// colour lies, a window with its frame, a menu's highlighted item and the pointer put on one.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "driver/compositor.h"
#include "driver/x_session.h"

namespace e2e {

// A box found on the screen: where the pixels within an area differ from an earlier capture,
// those in the ignored box (none unless given) left out.
std::optional<Rect> ChangedBox(const Screenshot& before, const Screenshot& after, const Rect& area,
                               const Rect& ignored = {});

// The selection colour of GTK's menus, a bright blue (53, 132, 228), unlike the desktops'.
bool Highlighted(std::uint32_t pixel);

// The rows of the highlighted item in a menu box's column, if any.
std::optional<std::pair<int, int>> HighlightedRows(const Screenshot& shot, const Rect& menu);

// Moves the pointer down the menu until its index-th item (separators are none) is
// highlighted; returns the pointer's place on it, or none where the menu has no such item.
std::optional<std::pair<int, int>> HoverMenuItem(Compositor& compositor, const Rect& menu,
                                                 int index);

// The window as a person sees it: its content grown by each line beside it that holds a pixel
// the desktop's background (a step off here and there in sway's renderer) does not.
Rect FramedBox(const Screenshot& shot, Rect box, std::uint32_t desktop, std::uint32_t content);

}  // namespace e2e
