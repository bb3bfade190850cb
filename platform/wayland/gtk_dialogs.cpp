#include "platform/wayland/gtk_dialogs.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/posix/font_family.h"

namespace tavrik::wayland {
namespace {

constexpr double kTwipsPerLayoutPixel = 15;
constexpr double kSmallTextPoints = 9;
// Pixels of the message box, as the desktop's own dialogs at 96 dpi.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

int Pixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerLayoutPixel)); }

// Pango falls back per glyph, so the dialog's default face is the desktop's own sans, whose
// lower lines fit the box's one-line labels; Japanese text in it takes its glyphs from a face
// that has them.
constexpr char kDefaultFamily[] = "Sans";

std::string FamilyFor(const DialogLabel& label) {
  return FontFamilyFor(label.font_face, kDefaultFamily);
}

void SetFont(GtkWidget* label, const std::string& family, double points, bool bold) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_family_new(family.c_str()));
  pango_attr_list_insert(attributes,
                         pango_attr_size_new(static_cast<int>(std::lround(points * PANGO_SCALE))));
  if (bold) pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  gtk_label_set_attributes(GTK_LABEL(label), attributes);
  pango_attr_list_unref(attributes);
}

GdkPixbuf* PixbufOf(const IconImage& icon) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height);
  guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * icon.width + x;
      const std::uint32_t p = icon.pixels[i];
      guchar* out = rows + y * stride + x * 4;
      out[0] = static_cast<guchar>(p >> 16);
      out[1] = static_cast<guchar>(p >> 8);
      out[2] = static_cast<guchar>(p);
      out[3] = i < icon.transparent.size() && icon.transparent[i] ? 0 : 255;
    }
  }
  return pixbuf;
}

// A fixed-size dialog window of no owner; the compositor places it.
GtkWidget* DialogWindow(const std::string& caption, int width, int height) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), caption.c_str());
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(window), TRUE);
  gtk_widget_set_size_request(window, width, height);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  return window;
}

GtkWidget* OkButton(const DialogButton& ok) {
  GtkWidget* button = gtk_button_new_with_label(ok.caption.c_str());
  gtk_widget_set_size_request(button, Pixels(ok.width), Pixels(ok.height));
  gtk_widget_set_can_default(button, TRUE);
  return button;
}

// Runs until OK or the window's close button: Esc leaves the box open, as on the other builds.
void RunModal(GtkWidget* window, GtkWidget* ok) {
  bool open = true;
  auto close = +[](GtkWidget*, bool* flag) { *flag = false; };
  auto on_delete = +[](GtkWidget*, GdkEvent*, bool* flag) {
    *flag = false;
    return TRUE;
  };
  g_signal_connect(ok, "clicked", G_CALLBACK(close), &open);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), &open);
  gtk_widget_grab_default(ok);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(ok);
  while (open) g_main_context_iteration(nullptr, TRUE);
  gtk_widget_destroy(window);
}

struct Line {
  int x1, y1, x2, y2, width;
  GdkRGBA colour;
};

// A pen of width w covers w rows across a level line as Windows' pen does: (w - 1) / 2 of them
// above the line's own row.
int DrawLines(GtkWidget*, cairo_t* cr, std::vector<Line>* lines) {
  for (const Line& line : *lines) {
    gdk_cairo_set_source_rgba(cr, &line.colour);
    if (line.y1 == line.y2) {
      cairo_rectangle(cr, std::min(line.x1, line.x2), line.y1 - (line.width - 1) / 2,
                      std::abs(line.x2 - line.x1), line.width);
      cairo_fill(cr);
      continue;
    }
    cairo_set_line_width(cr, line.width);
    cairo_move_to(cr, line.x1 + 0.5, line.y1 + 0.5);
    cairo_line_to(cr, line.x2 + 0.5, line.y2 + 0.5);
    cairo_stroke(cr);
  }
  return FALSE;
}

GdkRGBA ColourOf(const std::optional<std::uint32_t>& value, GtkWidget* widget) {
  GdkRGBA colour{0, 0, 0, 1};
  if (!value) {
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), GTK_STATE_FLAG_NORMAL,
                                &colour);
    return colour;
  }
  return {(*value & 0xFF) / 255.0, (*value >> 8 & 0xFF) / 255.0, (*value >> 16 & 0xFF) / 255.0, 1};
}

}  // namespace

void ShowAboutBox(const AboutBoxLayout& layout, const IconImage* window_icon) {
  GtkWidget* window =
      DialogWindow(layout.caption, Pixels(layout.client_width), Pixels(layout.client_height));
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  const IconImage* icon = window_icon != nullptr ? window_icon : layout.icon;
  GdkPixbuf* window_pixbuf = icon != nullptr ? PixbufOf(*icon) : nullptr;
  if (window_pixbuf != nullptr) gtk_window_set_icon(GTK_WINDOW(window), window_pixbuf);
  if (layout.icon != nullptr) {
    GdkPixbuf* picture = PixbufOf(*layout.icon);
    gtk_fixed_put(GTK_FIXED(fixed), gtk_image_new_from_pixbuf(picture), Pixels(layout.image_left),
                  Pixels(layout.image_top));
    g_object_unref(picture);
  }
  for (const DialogLabel& label : layout.labels) {
    GtkWidget* text = gtk_label_new(label.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    gtk_label_set_yalign(GTK_LABEL(text), 0);
    gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(text), 1);  // wraps at the given width
    gtk_widget_set_size_request(text, Pixels(label.width), Pixels(label.height));
    SetFont(text, FamilyFor(label), label.font_points > 0 ? label.font_points : kSmallTextPoints,
            label.bold);
    gtk_fixed_put(GTK_FIXED(fixed), text, Pixels(label.left), Pixels(label.top));
  }
  GtkWidget* ok = OkButton(layout.ok);
  gtk_fixed_put(GTK_FIXED(fixed), ok, Pixels(layout.ok.left), Pixels(layout.ok.top));
  std::vector<Line> lines;
  for (const DialogLine& line : layout.lines) {
    lines.push_back({Pixels(line.x1), Pixels(line.y1), Pixels(line.x2), Pixels(line.y2),
                     line.width_pixels, ColourOf(line.colour, window)});
  }
  g_signal_connect_after(fixed, "draw", G_CALLBACK(DrawLines), &lines);
  RunModal(window, ok);
  if (window_pixbuf != nullptr) g_object_unref(window_pixbuf);
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  GtkWidget* message = gtk_label_new(text.c_str());
  gtk_label_set_xalign(GTK_LABEL(message), 0);
  SetFont(message, kDefaultFamily, kSmallTextPoints, false);
  int text_w = 0, text_h = 0;
  pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(message)), &text_w, &text_h);
  const int w = std::max(text_w, kButtonWidth) + 2 * kMargin;
  const int h = text_h + kButtonHeight + 3 * kMargin;
  GtkWidget* window = DialogWindow(caption, w, h);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  gtk_fixed_put(GTK_FIXED(fixed), message, kMargin, kMargin);
  GtkWidget* ok = OkButton({0, 0, kButtonWidth * kTwipsPerLayoutPixel,
                            kButtonHeight * kTwipsPerLayoutPixel, "OK", true});
  gtk_fixed_put(GTK_FIXED(fixed), ok, (w - kButtonWidth) / 2, h - kMargin - kButtonHeight);
  RunModal(window, ok);
}

}  // namespace tavrik::wayland
