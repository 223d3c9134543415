// Every way the main program ends ends the whole course: the ending
// signals to the main program while its intro draws on a graphics page,
// headless and in a window, and the window closed the way a window manager
// closes it (WM_DELETE_WINDOW), many times in a row under load. Nothing of
// the course may be left running a second later: the course's processes
// are read off the process table by the session the test started it in.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frontend/window/sdl_window.h"
#include "tests/course_start.h"
#include "tests/posix_fixtures.h"
#include "tests/x_server.h"

namespace tavolin {
namespace {

using testing::CourseStart;
using testing::WaitFor;
using testing::XClient;
using testing::XServer;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Sends `signal_number` to the main program once the intro runs and
// checks that the main program ended by it and the whole course within a
// second.
void ExpectSignalEndsTheCourse(CourseStart& course, int signal_number) {
  ASSERT_GT(course.WaitForProcess("vorspann"), 0) << course.error_output();
  ASSERT_EQ(kill(course.pid(), signal_number), 0);
  const int status = course.WaitForEnd();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
  EXPECT_EQ(course.WaitUntilAllEnded(1000), std::vector<std::string>{}) << "left a second after the signal";
}

TEST(CourseEnds, EveryEndingSignalToTheMainProgramEndsTheWholeCourseHeadless) {
  for (const int signal_number : kEndingSignals) {
    SCOPED_TRACE(strsignal(signal_number));
    CourseStart course({"TAVOLIN_DISPLAY=headless"});
    ExpectSignalEndsTheCourse(course, signal_number);
  }
}

// Busy processes, one per processor, while it lives: a course under load.
class Load {
 public:
  Load() {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < std::max(1L, processors); ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
      }
      if (pid > 0) busy_.push_back(pid);
    }
  }
  ~Load() {
    for (const pid_t pid : busy_) kill(pid, SIGKILL);
    for (const pid_t pid : busy_) waitpid(pid, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

 private:
  std::vector<pid_t> busy_;
};

class CourseEndsInAWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new XServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(server_->display().empty()) << "no X server: the tests need Xvfb (Debian's xvfb)";
  }
  static std::vector<std::string> Settings() { return {"TAVOLIN_DISPLAY=window", "DISPLAY=" + server_->display()}; }
  // The course's window once it is shown; 0 if none came.
  static Window CourseWindow(XClient& client) {
    std::vector<Window> windows;
    WaitFor([&] { return (windows = client.WindowsOfClass(frontend::kWindowClass)).size() == 1; });
    return windows.size() == 1 ? windows[0] : 0;
  }
  static XServer* server_;
};
XServer* CourseEndsInAWindow::server_ = nullptr;

TEST_F(CourseEndsInAWindow, EveryEndingSignalToTheMainProgramEndsTheWholeCourse) {
  for (const int signal_number : kEndingSignals) {
    SCOPED_TRACE(strsignal(signal_number));
    CourseStart course(Settings());
    ASSERT_GT(course.WaitForProcess("tavolin-display"), 0) << course.error_output();
    ExpectSignalEndsTheCourse(course, signal_number);
  }
}

// The window's display killed: the course sees it at once, says so in one
// line and ends, nothing of it left.
TEST_F(CourseEndsInAWindow, AKilledDisplayEndsTheCourseWithOneLine) {
  CourseStart course(Settings());
  const pid_t display = course.WaitForProcess("tavolin-display");
  ASSERT_GT(display, 0) << course.error_output();
  ASSERT_GT(course.WaitForProcess("vorspann"), 0);
  ASSERT_EQ(kill(display, SIGKILL), 0);
  const auto killed = std::chrono::steady_clock::now();
  const int status = course.WaitForEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(course.WaitUntilAllEnded(1000), std::vector<std::string>{});
  const auto ended_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_LT(ended_ms, 1000);
  EXPECT_EQ(course.error_output(), "tavolin: die Anzeige (tavolin-display) ist ausgefallen; der Kurs endet.\n");
}

// Closed as a window manager closes it, the moment the window is shown
// (the intro starting) and right after the intro (Esc ends it; the main
// menu starts drawing), twenty times in a row with every processor busy:
// the course ends every time, as on a hang-up, within a second.
TEST_F(CourseEndsInAWindow, ClosingTheWindowEndsTheCourseEveryTime) {
  XClient client(server_->display());
  ASSERT_TRUE(client.ok());
  Load load;
  for (int run = 0; run < 20; ++run) {
    const bool after_intro = run % 2 == 1;
    SCOPED_TRACE("run " + std::to_string(run) + (after_intro ? ", right after the intro" : ", as it is shown"));
    CourseStart course(Settings());
    const Window window = CourseWindow(client);
    ASSERT_NE(window, 0u) << course.error_output();
    if (after_intro) {
      const pid_t intro = course.WaitForProcess("vorspann");
      ASSERT_GT(intro, 0);
      client.PressKey(window, XK_Escape);
      ASSERT_TRUE(WaitFor([&] { return testing::ProcessEnded(intro); })) << "Esc did not end the intro";
    }
    client.AskToClose(window);
    const auto closed = std::chrono::steady_clock::now();
    const int status = course.WaitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status << " " << course.error_output();
    EXPECT_EQ(course.WaitUntilAllEnded(1000), std::vector<std::string>{});
    const auto ended_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed).count();
    EXPECT_LT(ended_ms, 1000) << "the course ended " << ended_ms << " ms after its window was closed";
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace tavolin
