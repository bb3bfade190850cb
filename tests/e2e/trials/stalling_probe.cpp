// Stands in for xdpyinfo as the first client of a new private display: it talks to the server
// as the real probe does, then stops the server, leaves, and lets it go on 0.3 s later. The
// server so sees its first client leave only once the window manager, started right after the
// probe, is connecting: the moment at which a server that resets when its last client leaves
// drops the window manager's connection.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSync(display, False);
  ucred server{};
  socklen_t size = sizeof server;
  if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &server, &size) != 0 ||
      server.pid <= 0) {
    return 1;
  }
  kill(server.pid, SIGSTOP);
  if (fork() == 0) {
    usleep(300000);
    kill(server.pid, SIGCONT);
    _exit(0);
  }
  // Leaving without XCloseDisplay, which would wait for the stopped server's answer.
  _exit(0);
}
