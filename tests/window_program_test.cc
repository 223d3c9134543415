// The course started for a window: `tavolin` without a terminal, with
// TAVOLIN_DISPLAY=window or in a graphical session, starts its display
// program as `tavolin-display --window`, which opens its window (SDL's
// offscreen driver here); a window that cannot be opened is reported and
// the course does not run unseen.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/driver/course_run.h"
#include "tests/posix_fixtures.h"

extern char** environ;

namespace tavolin {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The command line of process `pid`, its arguments joined by blanks.
std::string CommandLine(pid_t pid) {
  std::string text = ReadWhole("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

pid_t ParentOf(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close_paren = stat.rfind(')');
  if (close_paren == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close_paren + 2));
  char state = 0;
  pid_t parent = -1;
  rest >> state >> parent;
  return state == 'Z' ? -1 : parent;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid > 0 && ParentOf(pid) == parent) children.push_back(pid);
  }
  closedir(proc);
  return children;
}

bool Gone(pid_t pid) { return ParentOf(pid) < 0; }

using testing::WaitFor;

// tavolin of the build, no terminal (standard input /dev/null, output and
// error into files), the environment without TAVOLIN_ settings, DISPLAY and
// WAYLAND_DISPLAY, plus `settings`; SDL draws offscreen.
class CourseStart {
 public:
  explicit CourseStart(const std::vector<std::string>& settings) {
    char folder_pattern[] = "/tmp/tavolin-window-XXXXXX";
    folder_ = mkdtemp(folder_pattern);
    const std::string program = testing::CourseRun::BuildProgramFolder() + "/tavolin";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text = *entry;
      if (text.starts_with("TAVOLIN_") || text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
          text.starts_with("SDL_")) {
        continue;
      }
      environment.emplace_back(text);
    }
    // The settings first: the first of two entries of a name counts.
    environment.insert(environment.end(), settings.begin(), settings.end());
    environment.insert(environment.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software",
                                           "SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_AUDIODRIVER=dummy"});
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
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CourseStart() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }
  pid_t pid() const { return pid_; }
  // The display program the course started, once it runs; -1 if none came.
  pid_t Display() {
    pid_t display = -1;
    WaitFor([&] {
      for (const pid_t child : ChildrenOf(pid_)) {
        if (CommandLine(child).find("tavolin-display") != std::string::npos) display = child;
      }
      return display > 0 || ParentOf(pid_) < 0;
    });
    return display;
  }
  // Waits for the end of the course; its wait status.
  int WaitForEnd() {
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    ended_ = ended;
    return ended ? status : -1;
  }
  std::string error_output() const { return ReadWhole(folder_ + "/err"); }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(CourseInAWindow, TheSettingStartsTheWindowDisplayAndTheCourseRunsInIt) {
  CourseStart course({"TAVOLIN_DISPLAY=window"});
  const pid_t display = course.Display();
  ASSERT_GT(display, 0) << course.error_output();
  EXPECT_EQ(CommandLine(display), "tavolin-display --window");
  // The course runs (its window open) until it is told to end; the display
  // goes with it.
  EXPECT_FALSE(Gone(course.pid()));
  kill(course.pid(), SIGTERM);
  const int status = course.WaitForEnd();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(WaitFor([&] { return Gone(display); }));
}

TEST(CourseInAWindow, WithoutATerminalInAGraphicalSessionTheWindowIsTheDefault) {
  for (const char* session : {"DISPLAY=:7", "WAYLAND_DISPLAY=wayland-7"}) {
    CourseStart course({session});
    const pid_t display = course.Display();
    ASSERT_GT(display, 0) << session << ": " << course.error_output();
    EXPECT_EQ(CommandLine(display), "tavolin-display --window") << session;
    kill(course.pid(), SIGTERM);
    course.WaitForEnd();
  }
}

TEST(CourseInAWindow, AWindowThatCannotOpenIsReportedAndTheCourseDoesNotRunUnseen) {
  CourseStart course({"TAVOLIN_DISPLAY=window", "SDL_VIDEODRIVER=no-such-driver"});
  const int status = course.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = course.error_output();
  EXPECT_NE(said.find("tavolin-display: SDL_Init"), std::string::npos) << said;
  EXPECT_NE(said.find("tavolin: kein Fenster"), std::string::npos) << said;
}

}  // namespace
}  // namespace tavolin
