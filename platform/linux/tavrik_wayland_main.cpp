// tavrik-wayland: the watch as a layer surface, which tavrik becomes when it chooses Wayland.
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clock/run_tavrik.h"
#include "platform/linux/launch_options.h"
#include "platform/wayland/gtk_session_end.h"
#include "platform/wayland/wayland_platform.h"

namespace {

// Why there is no watch to show, in words that hold: with no compositor to talk to at all,
// nothing can be said of its layer-shell.
void SayWhyNot(bool connected) {
  std::string why;
  if (connected) {
    why = "this Wayland compositor offers no layer-shell";
  } else {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    why = display != nullptr && display[0] != '\0'
              ? std::string("cannot connect to the Wayland compositor at ") + display
              : "no Wayland session to connect to (WAYLAND_DISPLAY is not set)";
  }
  std::fputs(("tavrik: " + why + "; run tavrik --backend=x11\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  tavrik::AnswerOrRun(argc, argv, true);
  tavrik::wayland::EndOnSessionSignals();
  setenv("GDK_BACKEND", "wayland", 1);
  // The watch offers nothing to assistive technologies; their bus would cost a connection.
  setenv("NO_AT_BRIDGE", "1", 1);
  const bool connected = gtk_init_check(&argc, &argv);
  if (!connected || !gtk_layer_is_supported()) {
    SayWhyNot(connected);
    return 1;
  }
  tavrik::WaylandPlatform platform;
  return tavrik::RunTavrik(platform);
}
