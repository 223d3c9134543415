// The graphics screen in the runtime alone, on a machine of its own (no
// display): lesson 6's drifting circles (radius 350, each centred (2,4) from
// the last, mode 9), a circle far off the page, the loop with its key poll,
// and a Paint of the whole page.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/graphics_screen.h"

namespace {

using namespace tavolin;

struct Screen9 {
  std::unique_ptr<machine::Machine> machine = machine::Machine::Create();
  TextConsole console{*machine, LineEditStyle::Buffer};
  GraphicsScreen screen{console};
  Screen9() { screen.Screen(9); }
};

// The circles of lesson 6 while they still reach the page: after 150 steps
// the circle has left it, and the drift starts again at (2, 4).
void BM_DriftingCircle(benchmark::State& state) {
  Screen9 s;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 150 == 0) {
      s.screen.Circle({2, 4}, 350, 1);
    } else {
      s.screen.Circle(Step(2, 4), 350, 1);
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriftingCircle);

// A circle that has drifted far away: only the test that it is off the page.
void BM_FarOffCircle(benchmark::State& state) {
  Screen9 s;
  s.screen.Circle({std::int64_t{1} << 40, std::int64_t{1} << 41}, 350, 1);
  for (auto _ : state) s.screen.Circle(Step(2, 4), 350, 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FarOffCircle);

// The loop as lesson 6 runs it: a circle, then Inkey with no key pressed.
void BM_DriftingCircleLoopWithInkey(benchmark::State& state) {
  Screen9 s;
  s.screen.Circle({2, 4}, 350, 1);
  int step = 0;
  for (auto _ : state) {
    if (++step % 150 == 0) s.screen.Circle({2, 4}, 350, 1);
    s.screen.Circle(Step(2, 4), 350, 1);
    benchmark::DoNotOptimize(s.console.Inkey());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriftingCircleLoopWithInkey)->UseRealTime();

// Paint of the whole empty 640 x 350 page, alternately in two attributes.
void BM_FullPagePaint(benchmark::State& state) {
  Screen9 s;
  int fill = 1;
  for (auto _ : state) {
    s.screen.Paint({320, 175}, fill, 15);
    fill = 3 - fill;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullPagePaint)->Unit(benchmark::kMillisecond);

}  // namespace
