// What a repaint costs on a real X server: the X11 back-end shows a new picture of the watch
// and the request reaches the server. Run under Xvfb:  xvfb-run -a tavrik_repaint_bench
#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <array>

#include "platform/x11/x11_platform.h"
#include "skin/watch_picture.h"

namespace tavrik {
namespace {

class NoEvents : public ClockEvents {
  void OnTimer() override {}
  void OnMouseDown(int) override {}
  void OnMouseMove() override {}
  void OnDisplayChange() override {}
  void OnCloseRequest() override {}
};

// Two pictures a second apart: the second hand in two places over a grey face.
std::array<PixelImage, 2> TwoSeconds() {
  LineShape at_15{180, 240, 300, 240, 0x0000FF};
  LineShape at_16{180, 240, 284, 251, 0x0000FF};
  const LineShape* first[] = {&at_15};
  const LineShape* second[] = {&at_16};
  return {ComposeWatchPicture(nullptr, first, 15, 15),
          ComposeWatchPicture(nullptr, second, 15, 15)};
}

void BM_RepaintNewSecond(benchmark::State& state) {
  if (Display* probe = XOpenDisplay(nullptr)) {
    XCloseDisplay(probe);
  } else {
    state.SkipWithError("no X display");
    return;
  }
  X11Platform platform;
  NoEvents events;
  platform.CreateClockWindow(events);
  platform.SetClockWindowSize({kWatchWidth, kWatchHeight});
  platform.ShowClockWindowTopMost();
  const auto pictures = TwoSeconds();
  int which = 0;
  for (auto _ : state) {
    platform.ShowPicture(pictures[which ^= 1], 1);
    Fl::flush();               // the paint, as the event loop does after a tick
    XSync(fl_display, False);  // and its requests handled by the server
  }
}
BENCHMARK(BM_RepaintNewSecond);

}  // namespace
}  // namespace tavrik
