// What the screen shows, timed, for scripts/compare-clocks:
//   tavrik_screen_probe seconds SECONDS NAME=WINDOW...
//     polls each window's area of the screen every millisecond and reports, per wall-clock
//     second, how long after the second began its pixels first changed;
//   tavrik_screen_probe first-frame CLASS COMMAND...
//     starts COMMAND and reports the milliseconds until a viewable window of WM_CLASS CLASS
//     shows more than one colour on the screen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A rectangle in root-window pixels. ScreenArea hands it out only when some part of it is on the
// screen, so its width and height are then at least 1.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// Wall time, because its fractional part is the delay since the current second began.
double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// For measuring elapsed time: setting the system clock does not make it jump.
double MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// ms must stay below 1000, since nanosleep rejects a nanosecond field of a full second or more.
void SleepMilliseconds(int ms) {
  timespec t{0, ms * 1'000'000L};
  nanosleep(&t, nullptr);
}

// Xlib's default handler ends the program on an error such as BadWindow. Windows can vanish
// between being listed and being queried; with this handler the failed call just reports failure
// and polling goes on.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The window's area on the screen, cut to the screen.
std::optional<Area> ScreenArea(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  if (attributes.map_state != IsViewable) return std::nullopt;
  int x = 0, y = 0;
  Window child = None;
  const Window root = DefaultRootWindow(display);
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  // The far edges are taken before x and y are raised to 0. A window at x = -10 with width 100
  // ends at 90, so its visible width is 90, not 100.
  const int right = std::min(x + attributes.width, DisplayWidth(display, 0));
  const int bottom = std::min(y + attributes.height, DisplayHeight(display, 0));
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (right <= x || bottom <= y) return std::nullopt;
  return Area{x, y, right - x, bottom - y};
}

// Reads from the root window, so it captures what is on the screen at that place, including any
// other window lying over it. The result is empty if the capture fails.
std::vector<char> Pixels(Display* display, const Area& area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
                            area.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> bytes(image->data, image->data + image->bytes_per_line * image->height);
  XDestroyImage(image);
  return bytes;
}

// The area is measured once, at the start, so the window should stay where it is during the run.
struct Watched {
  std::string name;
  Area area;
  std::vector<char> last;
  std::map<long, double> first_change;  // wall second -> seconds after it began
};

int ProbeSeconds(Display* display, double seconds, std::vector<Watched> watched) {
  // The pictures to compare with are taken before the clock starts.
  for (Watched& w : watched) w.last = Pixels(display, w.area);
  const double start = WallSeconds();
  const double end = start + seconds;
  for (double now = start; now < end; now = WallSeconds()) {
    for (Watched& w : watched) {
      std::vector<char> pixels = Pixels(display, w.area);
      // Taken after the capture, so the reported delay includes the time the capture took.
      const double seen = WallSeconds();
      if (pixels == w.last) continue;
      w.last.swap(pixels);
      const long second = static_cast<long>(seen);
      // emplace keeps an existing entry, so only the first change in a second counts. A change
      // seen at 1000.012 stores 0.012 for second 1000, and another at 1000.6 is ignored.
      w.first_change.emplace(second, seen - static_cast<double>(second));
    }
    SleepMilliseconds(1);
  }
  // Whole seconds only: the first and the last are cut.
  const long first = static_cast<long>(start) + 1;
  // A run from 100.4 to 110.4 reports the seconds 101 to 109, nine in all.
  const long last = static_cast<long>(end) - 1;
  for (const Watched& w : watched) {
    std::vector<double> delays;
    for (long s = first; s <= last; ++s) {
      const auto found = w.first_change.find(s);
      // A second without a change counts as 1.0. Real delays are fractions below 1, so the value
      // cannot be confused with one, and it sorts to the end.
      delays.push_back(found == w.first_change.end() ? 1.0 : found->second);
    }
    std::sort(delays.begin(), delays.end());
    const auto within =
        std::count_if(delays.begin(), delays.end(), [](double d) { return d <= 0.020; });
    const auto changed =
        std::count_if(delays.begin(), delays.end(), [](double d) { return d < 1.0; });
    // Picks from the sorted delays, rounding the position down: with nine of them the median is
    // element 4 and the 95th percentile element 7. The empty case comes first because size() - 1
    // would wrap around.
    const auto at = [&](double q) {
      return delays.empty() ? 0.0
                            : 1000 * delays[static_cast<std::size_t>(q * (delays.size() - 1))];
    };
    std::printf("%s seconds=%zu changed=%ld within_20ms=%ld median_ms=%.1f p95_ms=%.1f\n",
                w.name.c_str(), delays.size(), static_cast<long>(changed),
                static_cast<long>(within), at(0.5), at(0.95));
  }
  return 0;
}

// Asks for the window manager's list first, which names the clients' own windows, and falls back
// to the root's children when that list is missing or empty.
std::vector<Window> ClientWindows(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
  std::vector<Window> windows;
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib returns 32-bit property items as an array of longs, even where a long has 64 bits, so
    // they can be read as Window values directly.
    const auto* ids = reinterpret_cast<const Window*>(data);
    windows.assign(ids, ids + count);
  }
  if (data != nullptr) XFree(data);
  if (!windows.empty()) return windows;
  // No window manager: the top-level windows are the root's children.
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int child_count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &child_count)) {
    windows.assign(children, children + child_count);
    if (children != nullptr) XFree(children);
  }
  return windows;
}

bool HasClass(Display* display, Window window, const std::string& wanted) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool match = hint.res_class != nullptr && wanted == hint.res_class;
  // XGetClassHint allocates the two strings separately; they are freed only after the comparison
  // has used them.
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return match;
}

// A window still filled with a single colour does not count as drawn. Pixels are compared with the
// top left one until the first that differs.
bool ShowsAPicture(Display* display, Window window) {
  const auto area = ScreenArea(display, window);
  if (!area) return false;
  XImage* image = XGetImage(display, DefaultRootWindow(display), area->x, area->y, area->width,
                            area->height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  for (int y = 0; y < image->height && !varied; ++y) {
    for (int x = 0; x < image->width && !varied; ++x) varied = XGetPixel(image, x, y) != first;
  }
  XDestroyImage(image);
  return varied;
}

// Windows are matched by class, not by process, so none of that class should be on the screen
// beforehand.
int ProbeFirstFrame(Display* display, const std::string& wanted, char** command) {
  // Started before the fork, so the result includes the time to launch the program.
  const double start = MonotonicSeconds();
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  int result = 1;
  // Gives up after 30 seconds, prints nothing and leaves the result at 1.
  while (MonotonicSeconds() - start < 30) {
    bool shown = false;
    for (Window w : ClientWindows(display)) {
      shown = shown || (HasClass(display, w, wanted) && ShowsAPicture(display, w));
    }
    if (shown) {
      std::printf("%.1f\n", 1000 * (MonotonicSeconds() - start));
      result = 0;
      break;
    }
    SleepMilliseconds(1);
  }
  // The command is ended and reaped whether or not its window appeared.
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || argc < 3) {
    std::fprintf(stderr, "usage: %s seconds S NAME=WINDOW... | first-frame CLASS COMMAND...\n",
                 argv[0]);
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const std::string mode = argv[1];
  // argv ends with a null pointer, so its tail can serve as the argument list for execvp.
  if (mode == "first-frame" && argc >= 4) return ProbeFirstFrame(display, argv[2], argv + 3);
  if (mode != "seconds") return 2;
  std::vector<Watched> watched;
  for (int i = 3; i < argc; ++i) {
    const char* equals = std::strchr(argv[i], '=');
    if (equals == nullptr) return 2;
    // Base 0 accepts decimal as well as hexadecimal IDs with a 0x prefix.
    const Window window = std::strtoul(equals + 1, nullptr, 0);
    const auto area = ScreenArea(display, window);
    if (!area) {
      std::fprintf(stderr, "window %s is not on the screen\n", argv[i]);
      return 1;
    }
    watched.push_back(
        {std::string(argv[i], static_cast<std::size_t>(equals - argv[i])), *area, {}, {}});
  }
  return ProbeSeconds(display, std::atof(argv[2]), watched);
}
