#include "platform/win32/win32_menu.h"

#include "platform/win32/win32_text.h"

namespace tavrik::win32 {
namespace {

HMENU BuildMenu(const std::vector<MenuEntry>& entries) {
  HMENU menu = CreatePopupMenu();
  for (const MenuEntry& entry : entries) {
    const std::wstring caption = Widen(entry.caption);
    const UINT checked = (entry.checked ? MF_CHECKED : MF_UNCHECKED) | (entry.enabled ? 0 : MF_GRAYED);
    if (entry.caption == "-") {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!entry.children.empty()) {
      // The submenu becomes part of the parent and is destroyed with it.
      AppendMenuW(menu, MF_POPUP | MF_STRING | checked,
                  reinterpret_cast<UINT_PTR>(BuildMenu(entry.children)), caption.c_str());
    } else {
      AppendMenuW(menu, MF_STRING | checked, static_cast<UINT_PTR>(entry.id), caption.c_str());
    }
  }
  return menu;
}

}  // namespace

int ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries) {
  HMENU menu = BuildMenu(entries);
  POINT pointer{};
  GetCursorPos(&pointer);
  // Without the owner in the foreground a click elsewhere would not dismiss the menu.
  SetForegroundWindow(owner);
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON,
                                                     pointer.x, pointer.y, 0, owner, nullptr));
  // Lets the menu's own loop finish its switch of the foreground window before we go on.
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen;
}

}  // namespace tavrik::win32
