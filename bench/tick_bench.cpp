// What the watch costs twice a second: one tick, and the picture it repaints.
#include <benchmark/benchmark.h>

#include <array>

#include "clock/form1.h"
#include "fake_platform.h"
#include "skin/themes.h"
#include "skin/watch_picture.h"

namespace tavrik {
namespace {

void BM_TickWithinOneSecond(benchmark::State& state) {
  testing::FakePlatform platform;
  frmMenu menu;
  Form1 form(platform, menu);
  form.Load();
  form.OnTimer();
  for (auto _ : state) form.OnTimer();  // the usual tick: only the hour hand is laid out again
}
BENCHMARK(BM_TickWithinOneSecond);

void BM_TickNewSecond(benchmark::State& state) {
  testing::FakePlatform platform;
  frmMenu menu;
  Form1 form(platform, menu);
  form.Load();
  int second = 0;
  for (auto _ : state) {
    platform.now.second = second = (second + 1) % 60;
    form.OnTimer();  // second hand moves: compose and show a new picture
  }
}
BENCHMARK(BM_TickNewSecond);

void BM_ComposeWatchPicture(benchmark::State& state) {
  testing::FakePlatform platform;
  frmMenu menu;
  Form1 form(platform, menu);
  ApplyTheme(form, 1);
  form.OnTimer();
  const std::array<const LineShape*, 3> hands{&form.Line2, &form.Line3, &form.Line1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComposeWatchPicture(form.Picture(), hands, 15, 15));
  }
}
BENCHMARK(BM_ComposeWatchPicture);

}  // namespace
}  // namespace tavrik
