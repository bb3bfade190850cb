// The end of a session: a logout, a terminal closed, Ctrl+C, or `kill` asks the program to end.
#pragma once

namespace tavrik::x11 {

// Makes SIGTERM, SIGINT and SIGHUP end the program at once and normally (exit status 0), as
// its own Exit item does: nothing is written. A settings write in progress holds them back
// until it is complete.
void EndOnSessionSignals();

}  // namespace tavrik::x11
