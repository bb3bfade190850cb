// The watch's popup menu driven as a user drives it: opened with the right button, an item
// picked out with the arrow keys and then clicked with the pointer or chosen with Enter.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "tavrik_desktop.h"

namespace e2e {

// Items of the menu's top level, in display order; separators are not items.
enum class MenuItem { kColours = 0, kFollow = 1, kAbout = 2, kExit = 3 };

class WatchMenu {
 public:
  WatchMenu(TavrikDesktop& desktop, Window watch) : desktop_(desktop), watch_(watch) {}

  // Right-clicks the watch's pixel (x, y) and waits for the menu to open at the pointer;
  // returns the menu's window, or nothing if no menu opened there.
  std::optional<Window> Open(int x = 12, int y = 16);
  // The same with Shift held through the click: the menu with the options.
  std::optional<Window> OpenWithShift(int x = 12, int y = 16);
  // Presses the right button on the watch's bottom strap, holds it while the item is picked out,
  // moves onto the item and lets go there; false if the menu did not open or the item could
  // not be picked out.
  bool RightDragOnto(MenuItem item);
  // Clicks the item with the left button, or chooses it with Enter.
  bool Click(MenuItem item);
  bool PressEnterOn(MenuItem item);
  // Opens the colour submenu and clicks the theme's item in it.
  bool ClickColour(int theme);
  // Opens the submenu of the top level's item at top_index (separators not counted) and clicks
  // its item at index.
  bool ClickInSubmenu(int top_index, int index);
  bool Dismiss();  // Esc, until no menu shows

 private:
  // Moves the keyboard highlight down to the item; returns its rows in the menu window.
  std::optional<std::pair<int, int>> HighlightItem(Window menu, int index);
  std::optional<std::pair<int, int>> MoveHighlight(Window menu,
                                                   const std::optional<std::pair<int, int>>& before,
                                                   const char* key);
  bool ClickRows(Window menu, std::pair<int, int> rows);
  std::optional<Window> WaitForMenuAt(int root_x, int root_y);

  TavrikDesktop& desktop_;
  Window watch_;
  Window top_ = None;
};

}  // namespace e2e
