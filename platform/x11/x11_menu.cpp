#include "platform/x11/x11_menu.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>

#include <cstdint>
#include <deque>
#include <string>

namespace tavrik::x11 {
namespace {

constexpr char kSeparator[] = "-";

void* IdData(int id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

// Flattens one level: FLTK marks a separator as a divider under the item before it, and a
// submenu as its items followed by an empty terminator.
// FLTK 1.3 measures a check box 14 pixels wide but draws it in 17, which cuts off the end of
// a checked item's caption; a trailing space in the shown text makes up the difference.
const char* ShownCaption(const MenuEntry& entry, std::deque<std::string>& padded) {
  if (!entry.checked) return entry.caption.c_str();
  return padded.emplace_back(entry.caption + " ").c_str();
}

void AppendLevel(const std::vector<MenuEntry>& entries, std::vector<Fl_Menu_Item>& items,
                 std::deque<std::string>& padded) {
  std::size_t previous = items.size();  // none yet at this level
  for (const MenuEntry& entry : entries) {
    if (entry.caption == kSeparator) {
      if (previous < items.size()) items[previous].flags |= FL_MENU_DIVIDER;
      continue;
    }
    previous = items.size();
    Fl_Menu_Item item{};
    item.text = ShownCaption(entry, padded);
    item.user_data_ = IdData(entry.id);
    if (entry.checked) item.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
    if (!entry.enabled) item.flags |= FL_MENU_INACTIVE;
    if (!entry.children.empty()) item.flags |= FL_SUBMENU;
    items.push_back(item);
    if (!entry.children.empty()) {
      AppendLevel(entry.children, items, padded);
      items.push_back(Fl_Menu_Item{});
    }
  }
}

bool PointerOnAMenu() {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
    if (w->menu_window() && w->visible() && Fl::event_x_root() >= w->x_root() &&
        Fl::event_y_root() >= w->y_root() && Fl::event_x_root() < w->x_root() + w->w() &&
        Fl::event_y_root() < w->y_root() + w->h()) {
      return true;
    }
  }
  return false;
}

// Items are chosen with the left button only, as on Windows: FLTK's menu takes the release of
// any button as a choice, so the other buttons' releases, and their presses on the menu, never
// reach it. A press of another button beside the menu still dismisses it.
int LeftButtonChooses(int event, Fl_Window* window) {
  const bool other_button = Fl::event_button() != FL_LEFT_MOUSE;
  if (other_button && (event == FL_RELEASE || (event == FL_PUSH && PointerOnAMenu()))) return 1;
  return Fl::handle_(event, window);
}

// Filters the events only while the popup runs.
class ScopedEventFilter {
 public:
  explicit ScopedEventFilter(Fl_Event_Dispatch filter) : previous_(Fl::event_dispatch()) {
    Fl::event_dispatch(filter);
  }
  ~ScopedEventFilter() { Fl::event_dispatch(previous_); }
  ScopedEventFilter(const ScopedEventFilter&) = delete;
  ScopedEventFilter& operator=(const ScopedEventFilter&) = delete;

 private:
  Fl_Event_Dispatch previous_;
};

}  // namespace

int PopupMenuAtPointer(const std::vector<MenuEntry>& entries) {
  std::vector<Fl_Menu_Item> items;
  std::deque<std::string> padded;  // outlives the popup, which points into it
  AppendLevel(entries, items, padded);
  items.push_back(Fl_Menu_Item{});
  const ScopedEventFilter left_button_chooses(LeftButtonChooses);
  // popup() takes coordinates in the event's window and adds that window's root offset.
  const Fl_Menu_Item* chosen = items.front().popup(Fl::event_x(), Fl::event_y());
  if (chosen == nullptr || chosen->submenu()) return 0;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(chosen->user_data()));
}

}  // namespace tavrik::x11
