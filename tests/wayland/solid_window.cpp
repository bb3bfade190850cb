// A native window of one colour under a given title, for the follow tests to find on the
// screen as a person would: solid_window TITLE RRGGBB WIDTH HEIGHT [X,Y]. No decoration of its
// own, so what the compositor draws around it is the compositor's. Each press it gets, it tells
// on its output as "press BUTTON X Y" (in its own pixels), with " shift" after it while Shift is
// held, for the cases of what lies beneath the watch, and each key it gets as "key NAME", for
// the cases of where the keyboard's focus went. It goes fullscreen on SIGUSR1 and back on
// SIGUSR2, as a video player does at its key: on the monitor it is on, or, given a point of the
// desktop's layout, on the monitor holding that point, as a player set to show its videos on
// another monitor does.
#include <gdk/gdkwayland.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

gboolean PaintSolid(GtkWidget*, cairo_t* cairo, gpointer colour) {
  const unsigned long rgb = *static_cast<unsigned long*>(colour);
  cairo_set_source_rgb(cairo, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                       (rgb & 0xff) / 255.0);
  cairo_paint(cairo);
  return TRUE;
}

gboolean TellPress(GtkWidget*, GdkEventButton* event, gpointer) {
  std::printf("press %u %d %d%s\n", event->button, static_cast<int>(event->x),
              static_cast<int>(event->y), (event->state & GDK_SHIFT_MASK) != 0 ? " shift" : "");
  std::fflush(stdout);
  return TRUE;
}

gboolean TellKey(GtkWidget*, GdkEventKey* event, gpointer) {
  const char* name = gdk_keyval_name(event->keyval);
  std::printf("key %s\n", name != nullptr ? name : "?");
  std::fflush(stdout);
  return TRUE;
}

// Where the compositor draws no frame (KWin 6 without a decoration plugin says so), the window
// tells it that it draws its own, which is none: otherwise GTK asks for the compositor's frame
// again at each refusal, KWin answers each with a configure, and in that storm a request to go
// fullscreen on another monitor was now and then lost. Where the compositor draws frames (KWin 5
// with Aurorae), the window keeps asking for one, as before.
void DrawOwnFrameWhereTheCompositorDrawsNone(GtkWidget* window, gpointer) {
  GdkDisplay* display = gtk_widget_get_display(window);
  if (GDK_IS_WAYLAND_DISPLAY(display) && !gdk_wayland_display_prefers_ssd(display)) {
    gdk_wayland_window_announce_csd(gtk_widget_get_window(window));
  }
}

// The layout point whose monitor the window goes fullscreen on; none for its own monitor.
struct FullscreenPlace {
  GtkWindow* window;
  bool chosen = false;
  int x = 0, y = 0;
};

gboolean Fullscreen(gpointer data) {
  const auto* place = static_cast<FullscreenPlace*>(data);
  if (!place->chosen) {
    gtk_window_fullscreen(place->window);
    return G_SOURCE_CONTINUE;
  }
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(place->window));
  GdkMonitor* wanted = gdk_display_get_monitor_at_point(display, place->x, place->y);
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    if (gdk_display_get_monitor(display, i) == wanted) {
      gtk_window_fullscreen_on_monitor(place->window, gtk_window_get_screen(place->window), i);
    }
  }
  return G_SOURCE_CONTINUE;
}

gboolean Unfullscreen(gpointer window) {
  gtk_window_unfullscreen(GTK_WINDOW(window));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 5 && argc != 6) return 2;
  unsigned long colour = std::strtoul(argv[2], nullptr, 16);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[1]);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), std::atoi(argv[3]), std::atoi(argv[4]));
  gtk_widget_set_app_paintable(window, TRUE);
  g_signal_connect_after(window, "realize", G_CALLBACK(DrawOwnFrameWhereTheCompositorDrawsNone),
                         nullptr);
  g_signal_connect(window, "draw", G_CALLBACK(PaintSolid), &colour);
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(TellPress), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(TellKey), nullptr);
  FullscreenPlace place{GTK_WINDOW(window)};
  place.chosen = argc == 6 && std::sscanf(argv[5], "%d,%d", &place.x, &place.y) == 2;
  g_unix_signal_add(SIGUSR1, Fullscreen, &place);
  g_unix_signal_add(SIGUSR2, Unfullscreen, window);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
