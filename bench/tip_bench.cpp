// What a tick costs the hover tip on a real X server: FLTK's plain repaint of the whole box
// and its text. Run under Xvfb:  xvfb-run -a tavrik_tip_bench
// Measured on 2027-01-04 (15 cores, Xvfb, RelWithDebInfo, 5 repetitions): 70.8 us a tick,
// 28.3 us of it the watch's processor time; the changed tail painted in place through FLTK's
// internal Xft font (this bench as of commit 30acfb0) took 62.5 and 23.5 us. 5 us twice a
// second, only while the pointer rests on the watch, was not worth the toolkit's internals.
#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <array>
#include <string>


namespace tavrik::x11 {
namespace {

constexpr Fl_Color kBackground = 0xFFFFE100;
constexpr int kTextPixels = 12;

// The tip's box, drawn as the watch's tip draws it.
class Tip : public Fl_Menu_Window {
 public:
  Tip() : Fl_Menu_Window(100, 100, 150, 20) {
    end();
    set_override();
    box(FL_BORDER_BOX);
    color(kBackground);
  }
  void draw() override {
    draw_box(box(), 0, 0, w(), h(), color());
    fl_color(FL_BLACK);
    fl_font(FL_HELVETICA, kTextPixels);
    fl_draw(text->c_str(), 0, 0, w(), h(), FL_ALIGN_CENTER, nullptr, 0);
  }
  const std::string* text = nullptr;
};

// Two seconds of the tip's text, which differ in the last character.
const std::array<std::string, 2> kSeconds{"2004/05/06 10:10:15", "2004/05/06 10:10:16"};

bool Shown(Tip& tip) {
  if (Display* probe = XOpenDisplay(nullptr)) {
    XCloseDisplay(probe);
  } else {
    return false;
  }
  fl_open_display();
  tip.text = &kSeconds[0];
  tip.show();
  while (!tip.visible() || tip.damage() != 0) Fl::wait(0.05);
  Fl::flush();
  XSync(fl_display, False);
  return true;
}

void BM_TipPlainRepaint(benchmark::State& state) {
  Tip tip;
  if (!Shown(tip)) return state.SkipWithError("no X display");
  int which = 0;
  for (auto _ : state) {
    tip.text = &kSeconds[which ^= 1];
    tip.redraw();
    Fl::flush();               // the paint, as the event loop does after a tick
    XSync(fl_display, False);  // and its requests handled by the server
  }
}
BENCHMARK(BM_TipPlainRepaint);

}  // namespace
}  // namespace tavrik::x11
