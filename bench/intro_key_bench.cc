// How soon the intro answers a key: the main program with its intro at the
// intro's own pace (as on the terminal), a key pressed at a random moment of
// the ticker's 80 ms step, and the time from the key to the text screen
// back (the intro has ended its picture) and to the main menu waiting for
// its key. Goal: within one frame (17 ms) for the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/program_chain.h"
#include "tests/driver/course_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavolin::machine::KeyPolls;
using tavolin::testing::CourseRun;
using tavolin::testing::Key;

constexpr int kRuns = 30;

std::uint32_t EmptyPollsOfTheInnermost(CourseRun& run) {
  tavolin::machine::Machine::Lock m(run.machine());
  const tavolin::machine::ProgramChain chain(m);
  return chain.EmptyPolls(chain.Count() - 1);
}

// Until the intro's ticker runs: the intro in the chain and polling.
bool TickerRuns(CourseRun& run) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    const std::vector<std::string> chain = run.Chain();
    if (!chain.empty() && chain.back() == "vorspann" && EmptyPollsOfTheInnermost(run) > 2) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

void BM_IntroKeyToMainMenu(benchmark::State& state) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> phase_us(0, 80000);
  std::vector<double> to_text_ms;
  std::vector<double> to_menu_ms;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      tavolin::testing::RunOptions options;
      options.key_polls = KeyPolls::Free;
      CourseRun run("tavolin", options);
      if (!TickerRuns(run)) {
        state.SkipWithError("the intro's ticker never ran");
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
      const auto pressed = Clock::now();
      run.Press(Key::Esc);
      // An intro that never leaves its graphics page or never hands back to
      // the menu is a failure to report, not a benchmark that waits forever.
      const auto give_up = pressed + std::chrono::seconds(10);
      while (run.DisplayMode() != 0 && Clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      if (run.DisplayMode() != 0) {
        state.SkipWithError("the intro never left its graphics page");
        return;
      }
      to_text_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
      bool at_menu = false;
      while (!at_menu && !run.Ended() && run.WaitForInput()) at_menu = run.Chain().size() == 1;
      if (!at_menu) {
        state.SkipWithError("the main menu never came after the intro");
        return;
      }
      to_menu_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
    }
  }
  state.counters["key_to_text_screen_median_ms"] = Percentile(to_text_ms, 0.5);
  state.counters["key_to_text_screen_max_ms"] = Percentile(to_text_ms, 1);
  state.counters["key_to_main_menu_median_ms"] = Percentile(to_menu_ms, 0.5);
  state.counters["key_to_main_menu_max_ms"] = Percentile(to_menu_ms, 1);
}
BENCHMARK(BM_IntroKeyToMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
