// The two animations of the course as programs at their own pace, as on the
// terminal: the intro's ticker and lesson 6's drifting circles, each watched
// for one minute — the CPU the program takes, how often it changes the
// screen, how many steps or circles it draws (one key poll each), and
// whether its memory grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "machine/machine.h"
#include "machine/program_chain.h"
#include "bench/process_figures.h"
#include "tests/driver/course_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using tavolin::bench::InnermostPid;
using tavolin::machine::KeyPolls;
using tavolin::testing::CourseRun;
using tavolin::testing::Key;

constexpr std::chrono::seconds kWatched{60};

// CPU seconds so far and the resident memory now, of process `pid`.
struct Sample {
  double cpu_seconds = 0;
  long resident_kib = 0;
};

Sample SampleOf(pid_t pid) {
  return {tavolin::bench::CpuSecondsOf(pid), tavolin::bench::MemoryKibOf(pid, "VmRSS:")};
}

std::uint32_t ScreenChanges(CourseRun& run) { return run.machine().Generation(tavolin::machine::WakeWord::Video); }

// The key polls that found no key, one per step (per circle).
std::uint32_t EmptyPolls(CourseRun& run) {
  tavolin::machine::Machine::Lock m(run.machine());
  const tavolin::machine::ProgramChain chain(m);
  return chain.EmptyPolls(chain.Count() - 1);
}

// Watches the innermost program of `run` for a minute.
void Watch(benchmark::State& state, CourseRun& run, const char* steps_name) {
  const pid_t pid = InnermostPid(run);
  const Sample start = SampleOf(pid);
  const std::uint32_t changes_before = ScreenChanges(run);
  const std::uint32_t polls_before = EmptyPolls(run);
  const auto began = Clock::now();
  std::this_thread::sleep_for(kWatched);
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  const Sample end = SampleOf(pid);
  const double changes = static_cast<double>(ScreenChanges(run) - changes_before);
  state.counters["cpu_percent_of_core"] = 100 * (end.cpu_seconds - start.cpu_seconds) / seconds;
  state.counters["screen_changes_per_s"] = changes / seconds;
  state.counters[steps_name] = static_cast<double>(EmptyPolls(run) - polls_before) / seconds;
  state.counters["rss_kib_at_start"] = static_cast<double>(start.resident_kib);
  state.counters["rss_kib_after_a_minute"] = static_cast<double>(end.resident_kib);
}

void BM_IntroTickerForAMinute(benchmark::State& state) {
  for (auto _ : state) {
    tavolin::testing::RunOptions options;
    options.key_polls = KeyPolls::Free;
    CourseRun run("vorspann", options);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the title is drawn
    Watch(state, run, "ticker_steps_per_s");
    run.Press(Key::Esc);
    run.WaitForEnd();
  }
}
BENCHMARK(BM_IntroTickerForAMinute)->Iterations(1)->Unit(benchmark::kSecond);

// Lesson 6 taken through its nine pauses to the circles of screen 10.
void ToTheCircles(CourseRun& run) {
  for (int pause = 0; pause < 9; ++pause) {
    run.WaitForInput();
    run.Press(Key::Enter);
  }
}

void BM_Lesson6CirclesForAMinute(benchmark::State& state) {
  for (auto _ : state) {
    tavolin::testing::RunOptions options;
    options.key_polls = KeyPolls::Free;
    CourseRun run("lektion6", options);
    ToTheCircles(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Watch(state, run, "circles_per_s");
    run.Press(Key::Esc);
    run.WaitForInput();
  }
}
BENCHMARK(BM_Lesson6CirclesForAMinute)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
