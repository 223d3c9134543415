// What the benchmarks read of a running process from /proc: the CPU clock
// ticks it has used (utime + stime, fields 14 and 15 of its stat line), its
// resident and peak memory, its first child (the display program of a
// course started on a terminal or for a window), and the innermost program
// of a driven course run.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "machine/machine.h"
#include "machine/program_chain.h"
#include "tests/driver/course_run.h"

namespace tavolin::bench {

// CPU clock ticks process `pid` has used so far; -1 when it is gone.
inline long CpuTicksOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name in parentheses, which may hold blanks.
  const auto close_paren = text.rfind(')');
  if (close_paren == std::string::npos) return -1;
  std::istringstream fields(text.substr(close_paren + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::atol(field.c_str());
  }
  return ticks;
}

inline double CpuSecondsOf(pid_t pid) {
  const long ticks = CpuTicksOf(pid);
  return ticks < 0 ? 0 : static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A memory figure of process `pid` in KiB from its status file: "VmRSS:"
// (resident now) or "VmHWM:" (the peak resident); 0 when it is gone.
inline long MemoryKibOf(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  return 0;
}

// The first child of `program`, waited for up to 10 s; -1 when none came.
inline pid_t DisplayProcessOf(pid_t program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream file("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children");
    pid_t child = -1;
    if (file >> child && child > 0) return child;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

// The program at the end of the chain of `run` (the one that runs now).
inline pid_t InnermostPid(testing::CourseRun& run) {
  machine::Machine::Lock m(run.machine());
  const machine::ProgramChain chain(m);
  return chain.Pid(chain.Count() - 1);
}

}  // namespace tavolin::bench
