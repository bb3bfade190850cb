// The end of a session on the Wayland build: a logout, a terminal closed, Ctrl+C, or `kill`
// asks the program to end.
#pragma once

namespace tavrik::wayland {

// Makes SIGTERM, SIGINT and SIGHUP end the program normally (exit status 0), as its own Exit
// item does: nothing is written. GLib's and GTK's own threads may be the ones the signal
// reaches, so the ending waits for GLib's main loop, and a settings write in progress on the
// main thread is always complete first.
void EndOnSessionSignals();

}  // namespace tavrik::wayland
