/*
 * Starts GTK on Wayland and runs the watch on a WaylandPlatform, or exits with 1 when there is no
 * display or no layer-shell.
 */
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "clock/run_tavrik.h"
#include "platform/wayland/gtk_session_end.h"
#include "platform/wayland/wayland_platform.h"

int main(int argc, char** argv) {
  tavrik::wayland::EndOnSessionSignals();
  // Must come before gtk_init_check, which opens the display by this variable.
  setenv("GDK_BACKEND", "wayland", 1);
  // The watch offers nothing to assistive technologies; their bus would cost a connection.
  setenv("NO_AT_BRIDGE", "1", 1);
  if (!gtk_init_check(&argc, &argv) || !gtk_layer_is_supported()) {
    std::fputs("tavrik: this Wayland compositor offers no layer-shell; run tavrik --backend=x11\n",
               stderr);
    return 1;
  }
  tavrik::WaylandPlatform platform;
  return tavrik::RunTavrik(platform);
}
