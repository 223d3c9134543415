// The launcher's round trip, the CPU of a waiting program, and the memory a
// course program takes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "machine/machine.h"
#include "machine/program_chain.h"
#include "runtime/program_launcher.h"
#include "bench/process_figures.h"
#include "tests/driver/course_run.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using tavolin::bench::InnermostPid;

double ShTrueSeconds() {
  const auto start = Clock::now();
  char sh[] = "/bin/sh", c[] = "-c", command[] = "true";
  char* argv[] = {sh, c, command, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ProgramLauncher::Shell of a program that ends at once, against `sh -c true`
// on the same machine in the same loop.
void BM_ShellRoundTrip(benchmark::State& state) {
  auto machine = tavolin::machine::Machine::Create();
  machine->ExportToChildren();
  tavolin::ChainPlace place(*machine, "bench");
  tavolin::TextConsole console(*machine, tavolin::LineEditStyle::Buffer, place.place());
  tavolin::ProgramLauncher launcher(console, place);
  double shell_seconds = 0, sh_seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    launcher.Shell("bench_quick");
    shell_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    sh_seconds += ShTrueSeconds();
    state.ResumeTiming();
  }
  state.counters["shell_ms"] = 1000 * shell_seconds / state.iterations();
  state.counters["sh_true_ms"] = 1000 * sh_seconds / state.iterations();
  state.counters["ratio"] = shell_seconds / sh_seconds;
}
BENCHMARK(BM_ShellRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(300);

struct ProcessFigures {
  double cpu_seconds = 0;
  long peak_kib = 0;
};

ProcessFigures Figures(pid_t pid) {
  return {tavolin::bench::CpuSecondsOf(pid), tavolin::bench::MemoryKibOf(pid, "VmHWM:")};
}

// The share of one core a program takes while it waits two seconds.
void WaitingCpu(benchmark::State& state, std::vector<std::pair<std::string, std::string>> environment) {
  for (auto _ : state) {
    tavolin::testing::RunOptions options;
    options.environment = std::move(environment);
    // The program polls at its own pace, as on the terminal.
    options.key_polls = tavolin::machine::KeyPolls::Free;
    tavolin::testing::CourseRun run("bench_pause", options);
    run.WaitForInput();
    const pid_t pid = InnermostPid(run);
    const double before = Figures(pid).cpu_seconds;
    const auto start = Clock::now();
    sleep(2);
    const double used = Figures(pid).cpu_seconds - before;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_percent_of_core"] = 100 * used / wall;
    run.Press(tavolin::testing::Key::Enter);
    run.WaitForEnd();
  }
}
void BM_CpuWhileWaitingAtAPause(benchmark::State& state) { WaitingCpu(state, {}); }
void BM_CpuWhileWaitingInAnInkeyLoop(benchmark::State& state) { WaitingCpu(state, {{"BENCH_INKEY", "1"}}); }
BENCHMARK(BM_CpuWhileWaitingAtAPause)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CpuWhileWaitingInAnInkeyLoop)->Iterations(1)->Unit(benchmark::kSecond);

// Peak resident memory of the main program waiting at its menu.
void BM_PeakMemoryOfTheMainProgram(benchmark::State& state) {
  for (auto _ : state) {
    tavolin::testing::CourseRun run("tavolin");
    run.PassIntro();
    state.counters["peak_kib"] = static_cast<double>(Figures(InnermostPid(run)).peak_kib);
  }
}
BENCHMARK(BM_PeakMemoryOfTheMainProgram)->Iterations(1);

}  // namespace
