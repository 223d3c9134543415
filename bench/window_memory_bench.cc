// The display process's memory in a window against on a terminal: the
// main program started as a user starts it, its intro showing its graphics
// page for two seconds, then the resident memory of its display process
// (now and at its peak, from /proc) and the shared libraries it has
// mapped. Goal: 30 MB at most in a window.
//
// The window needs an X server: the one of DISPLAY, or, without one, an
// Xvfb of the benchmark's own when Xvfb is installed (`apt install xvfb`);
// otherwise the window figures are skipped.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "bench/process_figures.h"
#include "tests/driver/course_run.h"
#include "tests/xvfb_server.h"

namespace tavolin {
namespace {

constexpr std::chrono::seconds kShown{2};

// The X server to measure on: the one of DISPLAY, or an Xvfb of the
// benchmark's own, its screen a common monitor's (the screen's size is part
// of what the display process maps). Empty display: no X server.
class BenchXServer {
 public:
  BenchXServer() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
      display_ = display;
      return;
    }
    own_.emplace("1920x1080x24");
    display_ = own_->display();
  }
  const std::string& display() const { return display_; }

 private:
  std::optional<testing::XServer> own_;
  std::string display_;
};

struct DisplayMemory {
  long resident_kib = 0;
  long peak_kib = 0;
  long anonymous_kib = 0;
  int libraries = 0;
};

// The shared libraries mapped into process `pid`.
int LibrariesOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) libraries.insert(line.substr(slash));
  }
  return static_cast<int>(libraries.size());
}

enum class Shown { Terminal, Window };

// `tavolin` started with the display `shown` (in a window on X server
// `x_display`); the figures of its display process after kShown.
DisplayMemory MeasureDisplay(Shown shown, const std::string& x_display) {
  const std::string program = testing::CourseRun::BuildProgramFolder() + "/tavolin";
  const auto exec_program = [&] {
    setenv("TAVOLIN_DISPLAY", shown == Shown::Window ? "window" : "terminal", 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("DISPLAY", x_display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("TAVOLIN_MACHINE_FD");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  };
  int master = -1;
  pid_t pid = -1;
  if (shown == Shown::Terminal) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &size);
  } else {
    pid = fork();
  }
  if (pid == 0) {
    // A group of its own (forkpty's session is one): the course ends whole.
    if (shown == Shown::Window) setpgid(0, 0);
    if (shown == Shown::Window) {
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
    }
    exec_program();
  }
  const pid_t display = bench::DisplayProcessOf(pid);
  // A terminal reads what the display writes meanwhile.
  const auto until = std::chrono::steady_clock::now() + kShown;
  while (std::chrono::steady_clock::now() < until) {
    if (master < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    struct pollfd readable {master, POLLIN, 0};
    if (poll(&readable, 1, 20) > 0) {
      char buffer[8192];
      if (read(master, buffer, sizeof(buffer)) <= 0) break;
    }
  }
  DisplayMemory memory;
  if (display > 0) {
    memory.resident_kib = bench::MemoryKibOf(display, "VmRSS:");
    memory.peak_kib = bench::MemoryKibOf(display, "VmHWM:");
    memory.anonymous_kib = bench::MemoryKibOf(display, "RssAnon:");
    memory.libraries = LibrariesOf(display);
  }
  // Every program of the course, the intro included.
  kill(-pid, SIGTERM);
  if (master >= 0) {
    // The display writes the terminal back before the program ends.
    struct pollfd readable {master, POLLIN, 0};
    char buffer[8192];
    while (poll(&readable, 1, 1000) > 0 && read(master, buffer, sizeof(buffer)) > 0) {
    }
    close(master);
  }
  waitpid(pid, nullptr, 0);
  return memory;
}

void Report(benchmark::State& state, const std::string& prefix, const DisplayMemory& memory) {
  state.counters[prefix + "_rss_kib"] = static_cast<double>(memory.resident_kib);
  state.counters[prefix + "_peak_rss_kib"] = static_cast<double>(memory.peak_kib);
  state.counters[prefix + "_anonymous_kib"] = static_cast<double>(memory.anonymous_kib);
  state.counters[prefix + "_libraries"] = memory.libraries;
}

void BM_DisplayMemoryWindowAndTerminal(benchmark::State& state) {
  const BenchXServer x_server;
  for (auto _ : state) {
    Report(state, "terminal", MeasureDisplay(Shown::Terminal, x_server.display()));
    if (x_server.display().empty()) {
      state.SkipWithError("no X server (DISPLAY unset, no Xvfb): the window is not measured");
      return;
    }
    Report(state, "window", MeasureDisplay(Shown::Window, x_server.display()));
  }
}
BENCHMARK(BM_DisplayMemoryWindowAndTerminal)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavolin
