#include "platform/wayland/gtk_tip_style.h"

#include <gtk/gtk.h>

namespace tavrik::wayland {
namespace {

constexpr char kTipStyle[] =
    "tooltip, tooltip.background { background-color: #ffffe1; background-image: none;"
    " border: 1px solid black; border-radius: 0; box-shadow: none; padding: 0; margin: 0; }"
    "tooltip decoration { box-shadow: none; border-radius: 0; }"
    "tooltip * { padding: 0; margin: 0; }"
    "tooltip label { color: black; text-shadow: none; padding: 2px 3px;"
    " font: 9pt \"Noto Sans CJK JP\"; }";

}  // namespace

void StyleTips(GtkWidget* widget) {
  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, kTipStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(widget),
                                            GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
}

}  // namespace tavrik::wayland
