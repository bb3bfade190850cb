#include "platform/wayland/gtk_menu.h"

#include <gtk/gtk.h>

namespace tavrik::wayland {
namespace {

constexpr char kSeparator[] = "-";

struct Choice {
  int id = 0;
  bool done = false;
};

void OnActivate(GtkMenuItem* item, Choice* choice) {
  choice->id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "tavrik-id"));
}

GtkWidget* ItemFor(const MenuEntry& entry, Choice& choice);

GtkWidget* MenuOf(const std::vector<MenuEntry>& entries, Choice& choice) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuEntry& entry : entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), ItemFor(entry, choice));
  }
  return menu;
}

GtkWidget* ItemFor(const MenuEntry& entry, Choice& choice) {
  if (entry.caption == kSeparator) return gtk_separator_menu_item_new();
  GtkWidget* item = entry.checked ? gtk_check_menu_item_new_with_label(entry.caption.c_str())
                                  : gtk_menu_item_new_with_label(entry.caption.c_str());
  if (entry.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
  if (!entry.children.empty()) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), MenuOf(entry.children, choice));
  } else {
    g_object_set_data(G_OBJECT(item), "tavrik-id", GINT_TO_POINTER(entry.id));
    g_signal_connect(item, "activate", G_CALLBACK(OnActivate), &choice);
  }
  return item;
}

}  // namespace

int PopupMenuAtPointer(const std::vector<MenuEntry>& entries) {
  Choice choice;
  GtkWidget* menu = MenuOf(entries, choice);
  gtk_widget_show_all(menu);
  auto on_deactivate = +[](GtkMenuShell*, Choice* c) { c->done = true; };
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_deactivate), &choice);
  GdkEvent* trigger = gtk_get_current_event();
  gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger);
  // A menu the compositor would not open never deactivates.
  if (gtk_widget_get_visible(menu)) {
    while (!choice.done) g_main_context_iteration(nullptr, TRUE);
  }
  // GTK activates the chosen item right after the deactivation, in the same release.
  if (trigger != nullptr) gdk_event_free(trigger);
  gtk_widget_destroy(menu);
  return choice.id;
}

}  // namespace tavrik::wayland
