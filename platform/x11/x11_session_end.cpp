#include "platform/x11/x11_session_end.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace tavrik::x11 {
namespace {

// Only async-signal-safe calls here; the X server tears down the windows with the connection.
extern "C" void EndNow(int) { ::_exit(0); }

}  // namespace

void EndOnSessionSignals() {
  struct sigaction action {};
  action.sa_handler = EndNow;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace tavrik::x11
