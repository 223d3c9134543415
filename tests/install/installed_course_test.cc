// The installed course at the keyboard: the tavolin that stage.sh installed
// under PREFIX/bin (or, with TAVOLIN_INSTALLED_PREFIX=/usr, the one the
// Debian package installed), started from another folder with only the
// system's folders on PATH, reaches the main menu and starts a lesson, which
// it can only have found in PREFIX/libexec/tavoline: once headless through
// the driver, once on a pseudo-terminal, where the display program
// tavolin-display must come from there too.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/driver/course_run.h"
#include "tests/screen_check.h"
#include "tests/terminal_vterm.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::RunOptions;
using namespace testing::screen;

std::string InstalledPrefix() {
  const char* chosen = std::getenv("TAVOLIN_INSTALLED_PREFIX");
  return chosen != nullptr ? chosen : TAVOLIN_STAGED_PREFIX;
}

class InstalledCourse : public ::testing::Test {
 protected:
  InstalledCourse() {
    char pattern[] = "/tmp/tavolin-elsewhere-XXXXXX";
    elsewhere_ = mkdtemp(pattern);
  }
  ~InstalledCourse() override { std::filesystem::remove_all(elsewhere_); }

  RunOptions Options() const {
    RunOptions options;
    options.program_folder = InstalledPrefix() + "/bin";
    options.working_directory = elsewhere_;
    options.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", elsewhere_}};
    return options;
  }

  // The intro plays until a key is pressed; where it is missing, the Enter
  // is an empty answer and the main menu draws itself again.
  static void PastTheIntro(CourseRun& run) {
    ASSERT_TRUE(run.WaitForInput()) << run.Screen();
    run.Press(testing::Key::Enter);
    ASSERT_TRUE(run.WaitForInput()) << run.Screen();
  }

  std::string elsewhere_;
};

// The installed tavolin on an 80 x 25 pseudo-terminal, its output read into
// a terminal emulator.
class TerminalRun {
 public:
  TerminalRun(const std::string& program, const std::string& working_directory) : term_(kRows, kColumns) {
    struct winsize size {};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8",
                                            "HOME=" + working_directory};
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave) != 0 || chdir(working_directory.c_str()) != 0) _exit(127);
      closefrom(3);  // only the terminal, as a shell starts a command
      execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    close(slave);
  }
  ~TerminalRun() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);  // the course and its display: one session
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads the output until some row shows `text`; false when the program
  // ended or the time limit passed first.
  bool WaitForText(std::string_view text) {
    return WaitUntil([&] { return !RowWith(text).empty(); });
  }
  // Reads until the display has taken the terminal (the alternate screen).
  bool WaitForDisplay() {
    return WaitUntil([&] { return term_.alternate_screen(); });
  }
  std::string RowWith(std::string_view text) const {
    for (int row = 0; row < kRows; ++row) {
      const std::string shown = term_.RowUtf8(row);
      if (shown.find(text) != std::string::npos) return shown;
    }
    return {};
  }
  std::string Screen() const {
    std::string out;
    for (int row = 0; row < kRows; ++row) out += term_.RowUtf8(row) + "\n";
    return out;
  }

 private:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  template <typename Condition>
  bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now()).count();
      if (left_ms <= 0) return false;
      struct pollfd poller {master_, POLLIN, 0};
      if (poll(&poller, 1, static_cast<int>(left_ms)) <= 0) return false;
      char buffer[8192];
      const ssize_t count = read(master_, buffer, sizeof(buffer));
      if (count <= 0) return condition();  // every holder of the terminal has gone
      term_.Write(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    return true;
  }

  testing::VirtualTerminal term_;
  int master_ = -1;
  pid_t pid_ = -1;
};

TEST_F(InstalledCourse, ShowsTheCourseOnATerminalThroughItsInstalledDisplay) {
  TerminalRun run(InstalledPrefix() + "/bin/tavolin", elsewhere_);
  ASSERT_TRUE(run.WaitForDisplay()) << run.Screen();
  // A key ends the intro; where the intro is missing, it is an empty answer
  // to the main menu, which draws itself again.
  run.Type("\r");
  ASSERT_TRUE(run.WaitForText("H A U P T M E N Ü")) << run.Screen();
  run.Type("L\r");
  ASSERT_TRUE(run.WaitForText("L E K T I O N E N")) << run.Screen();
  run.Type("2\r");
  EXPECT_TRUE(run.WaitForText("LEKTION 2 - grundlegende Befehle")) << run.Screen();
}

TEST_F(InstalledCourse, ReachesTheMainMenuAndStartsALessonFromItsProgramFolder) {
  ASSERT_TRUE(std::filesystem::exists(InstalledPrefix() + "/libexec/tavoline/lektion2"));
  ASSERT_FALSE(std::filesystem::exists(InstalledPrefix() + "/bin/lektion2"));
  CourseRun run("tavolin", Options());
  PastTheIntro(run);
  ExpectMainMenu(run);
  Answer(run, "L");
  ExpectPage(run, LessonMenuPage());
  Answer(run, "2");
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "lektion2"})) << run.Screen();
  EXPECT_EQ(run.Screen().find("not found"), std::string::npos) << run.Screen();
}

}  // namespace
}  // namespace tavolin
