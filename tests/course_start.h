// The course started as a user starts it, without a terminal: `tavolin` of
// the build in a session of its own (so that whatever of the course runs
// can be read off the process table by its session), standard input
// /dev/null, standard output and error into files, the environment without
// TAVOLIN_ settings, DISPLAY, WAYLAND_DISPLAY and SDL_ settings, plus the
// run's own. The machine is the course's own: nothing of the test driver.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/driver/course_run.h"
#include "tests/posix_fixtures.h"

extern char** environ;

namespace tavolin::testing {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The command line of process `pid`, its arguments joined by blanks.
inline std::string CommandLine(pid_t pid) {
  std::string text = ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class CourseStart {
 public:
  // `settings`: NAME=value entries, which come first (the first of two
  // entries of a name counts).
  explicit CourseStart(const std::vector<std::string>& settings) {
    char folder_pattern[] = "/tmp/tavolin-start-XXXXXX";
    folder_ = mkdtemp(folder_pattern);
    const std::string program = CourseRun::BuildProgramFolder() + "/tavolin";
    std::vector<std::string> environment(settings.begin(), settings.end());
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text = *entry;
      if (text.starts_with("TAVOLIN_") || text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
          text.starts_with("SDL_")) {
        continue;
      }
      environment.emplace_back(text);
    }
    // No sound system, and no GL driver (Mesa's, which the sanitizers would
    // take for leaks) for a window.
    environment.insert(environment.end(),
                       {"SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
    std::vector<char*> envp;
    for (auto& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder_ + "/out").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ + "/err").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    started_ = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CourseStart() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    // Whatever of the session is still there (a test that failed).
    for (int tries = 0; tries < 100 && !ProcessesOfSession(pid_).empty(); ++tries) {
      kill(-pid_, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::filesystem::remove_all(folder_);
  }
  CourseStart(const CourseStart&) = delete;
  CourseStart& operator=(const CourseStart&) = delete;

  bool started() const { return started_; }
  pid_t pid() const { return pid_; }
  // The course's session: every process of the course is in it.
  pid_t session() const { return pid_; }

  // The process of the course named `name` (comm) once it runs, its
  // command line set (the exec sets the name first); -1 if none came
  // within the wait, or the course ended first.
  pid_t WaitForProcess(std::string_view name) {
    pid_t found = -1;
    WaitFor([&] {
      for (const pid_t pid : DescendantsOf(pid_)) {
        if (ProcessName(pid) == name && !CommandLine(pid).empty() && !ProcessEnded(pid)) found = pid;
      }
      return found > 0 || ProcessEnded(pid_);
    });
    return found;
  }
  // Waits for the end of the main program; its wait status, -1 if it did not end.
  int WaitForEnd() {
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    ended_ = ended;
    return ended ? status : -1;
  }
  // Waits until nothing of the course runs any more, `limit_ms` at most;
  // what still runs then.
  std::vector<std::string> WaitUntilAllEnded(int limit_ms) {
    return WaitUntilSessionEnded(session(), std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms),
                                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }
  std::string error_output() const { return ReadWholeFile(folder_ + "/err"); }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace tavolin::testing
