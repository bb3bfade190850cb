#include "platform/wayland/gtk_session_end.h"

#include <glib-unix.h>
#include <signal.h>

#include <cstdlib>
#include <initializer_list>

namespace tavrik::wayland {
namespace {

gboolean EndNow(gpointer) { std::_Exit(0); }

}  // namespace

void EndOnSessionSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, EndNow, nullptr);
}

}  // namespace tavrik::wayland
