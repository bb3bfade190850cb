#include "watch_menu.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace e2e {
namespace {

using Rows = std::pair<int, int>;

// The highlighted item's rows: the longest run of one colour, other than the menu's
// background, down a column just inside the menu's left border. Text never reaches that
// column, and separator lines are only a pixel or two high.
std::optional<Rows> HighlightedRows(XSession& x, Window menu) {
  const auto at = x.Geometry(menu);
  if (!at || at->height < 8) return std::nullopt;
  const std::vector<std::uint32_t> column = x.ScreenPixels({at->x + 4, at->y, 1, at->height});
  if (column.size() != static_cast<std::size_t>(at->height)) return std::nullopt;
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t c : column) ++counts[c];
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
        return a.second < b.second;
      })->first;
  std::optional<Rows> best;
  for (int top = 0; top < at->height;) {
    int end = top + 1;
    while (end < at->height && column[end] == column[top]) ++end;
    if (column[top] != background && end - top >= 6 &&
        (!best || end - top > best->second - best->first)) {
      best = Rows{top, end};
    }
    top = end;
  }
  return best;
}

}  // namespace

std::optional<Window> WatchMenu::Open(int x, int y) {
  XSession& session = desktop_.session();
  const auto at = session.Geometry(watch_);
  if (!at) return std::nullopt;
  const int px = at->x + x, py = at->y + y;
  session.MovePointer(px, py);
  session.Click(Button3);
  return WaitForMenuAt(px, py);
}

std::optional<Window> WatchMenu::OpenWithShift(int x, int y) {
  XSession& session = desktop_.session();
  const auto at = session.Geometry(watch_);
  if (!at) return std::nullopt;
  const int px = at->x + x, py = at->y + y;
  session.MovePointer(px, py);
  session.HoldKey("Shift_L");
  session.Click(Button3);
  session.LetGoKey("Shift_L");
  return WaitForMenuAt(px, py);
}

std::optional<Window> WatchMenu::WaitForMenuAt(int root_x, int root_y) {
  XSession& session = desktop_.session();
  std::optional<Window> menu;
  WaitUntil([&] {
    for (Window w : desktop_.MenuWindows(watch_)) {
      const auto g = session.Geometry(w);
      if (g && std::abs(g->x - root_x) <= 2 && std::abs(g->y - root_y) <= 2) menu = w;
    }
    return menu.has_value();
  });
  top_ = menu.value_or(None);
  return menu;
}

bool WatchMenu::RightDragOnto(MenuItem item) {
  XSession& session = desktop_.session();
  const auto at = session.Geometry(watch_);
  if (!at) return false;
  // The bottom strap: a menu there leaves the hands in sight.
  const int px = at->x + 16, py = at->y + 31;
  session.MovePointer(px, py);
  session.PressButton(Button3);
  const auto menu = WaitForMenuAt(px, py);
  const auto rows = menu ? HighlightItem(*menu, static_cast<int>(item)) : std::nullopt;
  const auto menu_at = menu ? session.Geometry(*menu) : std::nullopt;
  if (rows && menu_at) {
    session.MovePointer(menu_at->x + menu_at->width / 2,
                        menu_at->y + (rows->first + rows->second) / 2);
    // The pointer now rests on the item the keys picked out, which stays highlighted.
    WaitUntil([&] { return HighlightedRows(session, *menu) == rows; });
  }
  session.ReleaseButton(Button3);
  return rows.has_value() && menu_at.has_value();
}

// Presses the key until the highlight in the menu moves off `before`; returns where it went.
// A key pressed before the menu has taken the keyboard is lost (Wine's menus take it a moment
// after they show), so a press that moves nothing for a while is made again. A press is
// only repeated while the highlight stands still, so none is counted twice.
std::optional<Rows> WatchMenu::MoveHighlight(Window menu, const std::optional<Rows>& before,
                                             const char* key) {
  XSession& session = desktop_.session();
  std::optional<Rows> rows;
  const auto moved = [&] {
    rows = HighlightedRows(session, menu);
    return rows && rows != before;
  };
  for (int attempt = 0; attempt < 10; ++attempt) {
    session.PressKey(key);
    if (WaitUntil(moved, 2s)) return rows;
  }
  return std::nullopt;
}

std::optional<Rows> WatchMenu::HighlightItem(Window menu, int index) {
  // One key at a time, each waiting for the highlight to move, so no key is still on its
  // way when the rows are read.
  std::optional<Rows> rows = HighlightedRows(desktop_.session(), menu);
  for (int step = 0; step <= index; ++step) {
    rows = MoveHighlight(menu, rows, "Down");
    if (!rows) return std::nullopt;
  }
  return rows;
}

bool WatchMenu::ClickRows(Window menu, Rows rows) {
  XSession& session = desktop_.session();
  const auto at = session.Geometry(menu);
  if (!at) return false;
  session.MovePointer(at->x + at->width / 2, at->y + (rows.first + rows.second) / 2);
  session.Click(Button1);
  return WaitUntil([&] { return desktop_.MenuWindows(watch_).empty(); });
}

bool WatchMenu::Click(MenuItem item) {
  const auto rows = HighlightItem(top_, static_cast<int>(item));
  return rows && ClickRows(top_, *rows);
}

// A Return can be lost as the keys before it were (under load Wine's menu has been seen to
// drop one); it is pressed again only while the menu is still open, and a press after the
// menu closed reaches no menu, so nothing is chosen twice.
bool WatchMenu::PressEnterOn(MenuItem item) {
  if (!HighlightItem(top_, static_cast<int>(item))) return false;
  const auto closed = [&] { return desktop_.MenuWindows(watch_).empty(); };
  for (int attempt = 0; attempt < 5; ++attempt) {
    desktop_.session().PressKey("Return");
    if (WaitUntil(closed, 4s)) return true;
  }
  return false;
}

bool WatchMenu::ClickColour(int theme) {
  return ClickInSubmenu(static_cast<int>(MenuItem::kColours), theme);
}

bool WatchMenu::ClickInSubmenu(int top_index, int index) {
  XSession& session = desktop_.session();
  if (!HighlightItem(top_, top_index)) return false;
  // Right opens the submenu with its first colour highlighted.
  session.PressKey("Right");
  std::optional<Window> submenu;
  std::optional<Rows> rows;
  if (!WaitUntil([&] {
        for (Window w : desktop_.MenuWindows(watch_)) {
          if (w != top_) submenu = w;
        }
        return submenu && (rows = HighlightedRows(session, *submenu)).has_value();
      })) {
    return false;
  }
  for (int step = 0; step < index; ++step) {
    rows = MoveHighlight(*submenu, rows, "Down");
    if (!rows) return false;
  }
  return ClickRows(*submenu, *rows);
}

bool WatchMenu::Dismiss() {
  return WaitUntil([&] {
    if (desktop_.MenuWindows(watch_).empty()) return true;
    desktop_.session().PressKey("Escape");
    return false;
  });
}

}  // namespace e2e
