// The course on a real terminal: `tavolin` runs in a pseudo-terminal, what it
// writes goes into a terminal emulator, and the emulated screen must show
// exactly the cells of the machine. The machine to compare with is a twin:
// the same program run headless by the driver and given the same keys.
#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "machine/cp437.h"
#include "frontend/terminal/graphics_probe.h"
#include "frontend/graphics_copy.h"
#include "frontend/terminal/sixel_encoder.h"
#include "frontend/terminal/terminal_frame.h"
#include "machine/program_chain.h"
#include "tests/driver/course_run.h"
#include "tests/course_start.h"
#include "tests/posix_fixtures.h"
#include "tests/temporary_directory.h"
#include "tests/terminal_image_decoders.h"
#include "tests/terminal_vterm.h"

namespace tavolin::testing {
namespace {

using frontend::Rgb;
constexpr int kWaitMs = 20000;

// How the program is started on the pseudo-terminal: as the leader of its
// session, or as a job of a shell with job control (which Ctrl+Z can stop:
// the kernel never stops a process group without a shell above it).
enum class StartedBy { Itself, JobControlShell };

// What the stand-in shell writes when its job has stopped; a line typed then
// continues the job in the foreground, as `fg` does.
constexpr std::string_view kStoppedMark = "[gestoppt]";

// The stand-in shell: starts `program` as a job in the foreground, gives
// the terminal to itself while the job is stopped, and ends as the job ends.
[[noreturn]] void RunAsJob(const std::string& program) {
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(126);
    }
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
      _exit(125);
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const std::string mark = "\r\n" + std::string(kStoppedMark) + "\r\n";
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, mark.data(), mark.size());
    char line[64];
    [[maybe_unused]] ssize_t count = read(STDIN_FILENO, line, sizeof(line));
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
}

// `tavolin` on a pseudo-terminal, its output read into a VirtualTerminal.
class PtyRun {
 public:
  // `environment`: variables set (or, with nullptr, removed) after the
  // defaults of a UTF-8 xterm.
  PtyRun(const std::string& program, int rows, int columns, StartedBy started_by = StartedBy::Itself,
         const std::vector<std::pair<std::string, const char*>>& environment = {})
      : term_(rows, columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The modes are taken before the program can change them: read after
    // forkpty, a program quick to start would already have set raw mode.
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    fcntl(master_, F_SETFD, FD_CLOEXEC);  // no other run's program holds this one's terminal
    tcgetattr(slave, &initial_modes_);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave) != 0) _exit(127);
      // As from a shell: only the terminal, nothing the test runner holds.
      close_range(3, ~0U, 0);
      setenv("TAVOLIN_DISPLAY", "terminal", 1);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("TAVOLIN_MACHINE_FD");
      for (const auto& [name, value] : environment) {
        if (value != nullptr) {
          setenv(name.c_str(), value, 1);
        } else {
          unsetenv(name.c_str());
        }
      }
      // SIGQUIT is among the signals sent: no core files.
      const struct rlimit no_core {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (started_by == StartedBy::JobControlShell) RunAsJob(program);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
  }
  ~PtyRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  VirtualTerminal& term() { return term_; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }
  const struct termios& initial_modes() const { return initial_modes_; }

  void Type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  void Resize(int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
    term_.Resize(rows, columns);
  }

  // Reads output until `condition` holds; false when the time passed first
  // or the program ended without it.
  bool WaitFor(const std::function<bool()>& condition, int limit_ms = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
      if (condition()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return condition();
    }
  }

  // Reads until the program has closed the terminal, then reaps it.
  bool WaitForEnd(int& status) {
    while (ReadSome(kWaitMs)) {
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        ended_ = true;
        return true;
      }
      struct pollfd none {};
      poll(&none, 0, 10);
    }
    return false;
  }

  // Closes the terminal, as closing a terminal window does (the kernel sends
  // SIGHUP), and waits for the program to end: its wait status, or -1.
  int HangUp() {
    close(master_);
    master_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      struct pollfd none {};
      poll(&none, 0, 10);
    }
    return -1;
  }

  // The terminal modes now (the pseudo-terminal's master reports the pair's).
  struct termios Modes() const {
    struct termios modes {};
    tcgetattr(master_, &modes);
    return modes;
  }

 private:
  // One read; false at the end of the output or on the time limit.
  bool ReadSome(int limit_ms) {
    struct pollfd poller {master_, POLLIN, 0};
    if (poll(&poller, 1, limit_ms) <= 0) return false;
    char buffer[8192];
    const ssize_t count = read(master_, buffer, sizeof(buffer));
    if (count <= 0) return false;  // EIO: every holder of the terminal has gone
    output_.append(buffer, static_cast<std::size_t>(count));
    term_.Write(std::string_view(buffer, static_cast<std::size_t>(count)));
    return true;
  }

  VirtualTerminal term_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
  struct termios initial_modes_ {};
};

// The differences between what the terminal shows at (top, left) and the
// twin's screen rows `first_row` on; empty when equal. A blinking cell may
// show either phase.
std::string Differences(CourseRun& twin, const VirtualTerminal& term, int first_row, int rows, int top,
                        int left) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 80; ++c) {
      const int row = first_row + r;
      const std::uint8_t attribute = twin.Attribute(row, c + 1);
      const char32_t glyph = frontend::GlyphOf(twin.Character(row, c + 1));
      const Rgb fg = frontend::kPcPalette[attribute & 15];
      const Rgb bg = frontend::kPcPalette[(attribute >> 4) & 7];
      bool explicit_fg = false;
      bool explicit_bg = false;
      const char32_t shown = term.Glyph(top + r, left + c);
      const Rgb shown_fg = term.Colour(top + r, left + c, false, &explicit_fg);
      const Rgb shown_bg = term.Colour(top + r, left + c, true, &explicit_bg);
      const bool same = shown == glyph && shown_fg == fg && shown_bg == bg && explicit_fg && explicit_bg;
      const bool blink_off = (attribute & 0x80) && shown == U' ' && shown_bg == bg && explicit_bg;
      if (!same && !blink_off && out.size() < 2000) {
        std::string g;
        machine::AppendUtf8(g, glyph);
        std::string s;
        machine::AppendUtf8(s, shown);
        out += "row " + std::to_string(row) + " column " + std::to_string(c + 1) + ": machine '" + g +
               "' attribute " + std::to_string(attribute) + ", terminal '" + s + "'\n";
      }
    }
  }
  return out;
}

std::string TerminalScreen(const VirtualTerminal& term) {
  std::string out;
  for (int r = 0; r < term.rows(); ++r) out += term.RowUtf8(r) + "\n";
  return out;
}

// The twin run, with the same folder of programs: vorspann missing, so the
// interpreter's message flashes first and the main menu follows; befehle
// replaced by a screen of every code and colour.
class TerminalDisplayTest : public ::testing::Test {
 protected:
  TerminalDisplayTest() {
    folder_.Add("tavolin");
    folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "terminal_screen", "befehle");
  }
  std::string Program() const { return folder_.path() + "/tavolin"; }
  RunOptions Options() const {
    RunOptions options;
    options.program_folder = folder_.path();
    return options;
  }
  // Waits until the terminal shows the twin's screen.
  void ExpectSameScreen(PtyRun& run, CourseRun& twin, int first_row = 1, int top = 0, int left = 0) {
    ASSERT_TRUE(twin.WaitForInput());
    const int rows = std::min(25, run.term().rows());
    const bool same = run.WaitFor([&] { return Differences(twin, run.term(), first_row, rows, top, left).empty(); });
    EXPECT_TRUE(same) << Differences(twin, run.term(), first_row, rows, top, left) << "machine:\n"
                      << twin.ScreenWithAttributes() << "terminal:\n" << TerminalScreen(run.term());
    if (twin.CursorVisible()) {
      const auto [row, column] = twin.Cursor();
      EXPECT_TRUE(run.WaitFor([&] {
        return run.term().cursor_visible() && run.term().Cursor().row == top + row - first_row &&
               run.term().Cursor().col == left + column - 1;
      })) << "cursor at " << row << "," << column;
    }
  }
  // `line` and Enter typed on the terminal and into the twin: the same screen.
  void TypeLineIntoBoth(PtyRun& run, CourseRun& twin, std::string_view line) {
    run.Type(std::string(line) + "\r");
    twin.TypeLine(line);
    ExpectSameScreen(run, twin);
  }
  void ExpectModesRestored(PtyRun& run) {
    EXPECT_FALSE(run.term().alternate_screen());
    EXPECT_TRUE(run.term().cursor_visible());
    EXPECT_EQ(run.term().Mode(2004), 'l') << "bracketed paste off";
    EXPECT_EQ(run.term().Mode(7), 'h') << "autowrap on";
    EXPECT_EQ(run.term().Mode(2026), 'l');
    EXPECT_EQ(run.term().cursor_style(), 0);
    const struct termios now = run.Modes();
    const struct termios& before = run.initial_modes();
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.c_cc), NCCS),
              std::string(reinterpret_cast<const char*>(before.c_cc), NCCS));
  }

  // Waits for `run` to end, then checks that a signal ended it (or that it
  // exited with `exit_code`) and that it gave the terminal back as it found it.
  void ExpectEndedBySignal(PtyRun& run, int signal_number) {
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    ExpectModesRestored(run);
  }
  void ExpectExitedWith(PtyRun& run, int exit_code) {
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code) << status;
    ExpectModesRestored(run);
  }
  // The ended run wrote `notice` once, after it left the alternate screen
  // for the last time: on the terminal as the user has it back.
  void ExpectNoticeOnceTheTerminalIsBack(PtyRun& run, const std::string& notice) {
    const std::size_t leave = run.output().rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    const std::size_t shown = run.output().find(notice);
    ASSERT_NE(shown, std::string::npos) << run.output().substr(leave);
    EXPECT_GT(shown, leave) << "written before the terminal was given back";
    EXPECT_EQ(run.output().find(notice, shown + 1), std::string::npos) << "once";
  }

  ProgramFolder folder_;
};

TEST_F(TerminalDisplayTest, MainMenuTypingAndAChildScreenOn80x25) {
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  EXPECT_TRUE(run.term().alternate_screen());
  EXPECT_EQ(run.term().RowUtf8(1), twin.Row(2));
  EXPECT_NE(twin.RowText(2).find("B A S I C  -  T A V O L I N E   für Einsteiger"), std::string::npos);
  EXPECT_NE(twin.RowText(8).find("H A U P T M E N Ü"), std::string::npos);

  // Typing and editing an answer: "Lx", Backspace.
  run.Type("Lx\x7f");
  twin.Type("Lx");
  twin.Press(Key::Backspace);
  ExpectSameScreen(run, twin);

  // Enter: the lesson menu; "b": the child's screen of every code.
  run.Type("\r");
  twin.Press(Key::Enter);
  ExpectSameScreen(run, twin);
  TypeLineIntoBoth(run, twin, "b");
  EXPECT_EQ(twin.Chain().back(), "terminal_screen");
  // Umlauts typed as UTF-8 reach the child as code page 437.
  run.Type("Grüße");
  twin.Type("Grüße");
  ExpectSameScreen(run, twin);
}

TEST_F(TerminalDisplayTest, On80x24TheTextWindowShowsAndRow25MovesTheView) {
  PtyRun run(Program(), 24, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin, 1);
  // The child writes row 25: the view moves down one row.
  run.Type("L\r");
  twin.TypeLine("L");
  ExpectSameScreen(run, twin, 1);
  run.Type("b\r");
  twin.TypeLine("b");
  ExpectSameScreen(run, twin, 2);
}

TEST_F(TerminalDisplayTest, ResizeRedrawsCentred) {
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  run.Resize(31, 100);
  ExpectSameScreen(run, twin, 1, 3, 10);
  // Shrunk below 80 x 24: the part of the screen that fits, with the
  // prompt's row and the cursor in it (never a garbled screen); large
  // enough again: the whole screen.
  run.Resize(20, 60);
  const auto [cursor_row, cursor_column] = twin.Cursor();
  ASSERT_TRUE(twin.CursorVisible());
  const int top = std::max(cursor_row - 20, 0);  // rows counted from 1 on the PC, from 0 on the terminal
  const auto part_differs = [&] {
    std::string out;
    for (int r = 0; r < 20; ++r) {
      for (int c = 0; c < 60; ++c) {
        const char32_t glyph = frontend::GlyphOf(twin.Character(top + r + 1, c + 1));
        if (run.term().Glyph(r, c) != glyph && out.size() < 2000) {
          out += "row " + std::to_string(top + r + 1) + " column " + std::to_string(c + 1) + " differs\n";
        }
      }
    }
    return out;
  };
  EXPECT_TRUE(run.WaitFor([&] { return part_differs().empty(); })) << part_differs() << TerminalScreen(run.term());
  EXPECT_LT(cursor_column, 60);
  run.Resize(25, 80);
  ExpectSameScreen(run, twin);
}

TEST_F(TerminalDisplayTest, QuittingGivesTheTerminalBack) {
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  TypeLineIntoBoth(run, twin, "q");
  run.Type("j\r");
  ASSERT_NO_FATAL_FAILURE(ExpectExitedWith(run, 0));
}

TEST_F(TerminalDisplayTest, EndingSignalsGiveTheTerminalBack) {
  // SIGKILL stands for every crash: nothing of the program runs any more.
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    PtyRun run(Program(), 25, 80);
    CourseRun twin("tavolin", Options());
    ExpectSameScreen(run, twin);
    kill(run.pid(), signal_number);
    ASSERT_NO_FATAL_FAILURE(ExpectEndedBySignal(run, signal_number));
  }
}

TEST_F(TerminalDisplayTest, WithoutTheDisplayProgramTheCourseSaysSoAndEnds) {
  ASSERT_EQ(unlink((folder_.path() + "/tavolin-display").c_str()), 0);
  PtyRun run(Program(), 25, 80);
  int status = 0;
  ASSERT_TRUE(run.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(run.output().find("tavolin: tavolin-display fehlt im Ordner " + folder_.path()), std::string::npos)
      << run.output();
  // The terminal was never taken.
  EXPECT_FALSE(run.term().alternate_screen());
  EXPECT_EQ(run.Modes().c_lflag, run.initial_modes().c_lflag);
}

TEST_F(TerminalDisplayTest, BreakKeyEndsTheMainProgram) {
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  run.Type("\x1c");
  int status = 0;
  ASSERT_TRUE(run.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status)) << status;
  ExpectModesRestored(run);
}

TEST_F(TerminalDisplayTest, ATooSmallTerminalIsAskedToGrowAndGivenItsSizeBack) {
  PtyRun run(Program(), 20, 60);
  CourseRun twin("tavolin", Options());
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find("\x1b[8;25;80t") != std::string::npos; }))
      << "asked for 80 x 25";
  EXPECT_TRUE(run.WaitFor([&] { return TerminalScreen(run.term()).find("zu klein") != std::string::npos; }))
      << TerminalScreen(run.term());
  // The terminal does as asked.
  run.Resize(25, 80);
  ExpectSameScreen(run, twin);
  TypeLineIntoBoth(run, twin, "q");
  run.Type("j\r");
  int status = 0;
  ASSERT_TRUE(run.WaitForEnd(status));
  ExpectModesRestored(run);
  const std::size_t leave = run.output().rfind("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_NE(run.output().find("\x1b[8;20;60t", leave), std::string::npos) << "the size it had";
}

TEST_F(TerminalDisplayTest, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  PtyRun run(Program(), 25, 80, StartedBy::JobControlShell);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  run.Type("L");
  twin.Type("L");
  ExpectSameScreen(run, twin);

  run.Type("\x1a");
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find(kStoppedMark) != std::string::npos; }))
      << "stopped";
  ExpectModesRestored(run);

  run.Type("fg\n");
  // Raw mode again and everything drawn anew, the typed "L" included.
  EXPECT_TRUE(run.WaitFor([&] { return run.term().alternate_screen(); }));
  ExpectSameScreen(run, twin);
  EXPECT_EQ(run.Modes().c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(run.term().Mode(2004), 'h') << "bracketed paste on again";
  run.Type("\r");
  twin.Press(Key::Enter);
  ExpectSameScreen(run, twin);
  EXPECT_NE(twin.RowText(2).find("L E K T I O N E N"), std::string::npos) << twin.ScreenWithAttributes();
}

TEST_F(TerminalDisplayTest, ShellWithoutACommandLendsTheTerminalAndTheCourseComesBackRedrawn) {
  folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "probe", "loner");
  PtyRun run(folder_.path() + "/loner", 25, 80, StartedBy::Itself, {{"COMSPEC", "/bin/sh"}, {"PS1", "sh> "}});
  // The shell has the terminal in its usual modes, the course's screen gone.
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find("sh> ") != std::string::npos; })) << run.output();
  ExpectModesRestored(run);
  run.Type("echo SHELL-$((40+2)); exit\n");
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find("SHELL-42") != std::string::npos; })) << run.output();
  // The course takes the terminal again and shows its screen, drawn anew.
  EXPECT_TRUE(run.WaitFor([&] {
    return run.term().alternate_screen() && run.term().RowUtf8(0).starts_with("LONER") &&
           run.term().RowUtf8(1).starts_with("BACK>");
  })) << TerminalScreen(run.term());
  EXPECT_EQ(run.Modes().c_lflag & (ICANON | ECHO), 0u);
  run.Type("\r");
  ExpectExitedWith(run, 0);
}

// --- graphics pages on the terminal ------------------------------------------

// graphics_probe's "picture" (mode 9: a caption, a point, a filled circle,
// the prompt on row 24) on a pseudo-terminal, and its headless twin.
class TerminalGraphicsTest : public ::testing::Test {
 protected:
  TerminalGraphicsTest() {
    folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "graphics_probe", "graphics_probe");
    setenv("GRAPHICS_PROBE", "picture", 1);
    unsetenv("TAVOLIN_GRAPHICS");
  }
  ~TerminalGraphicsTest() override {
    unsetenv("GRAPHICS_PROBE");
    unsetenv("TAVOLIN_GRAPHICS");
  }
  std::string Program() const { return folder_.path() + "/graphics_probe"; }
  RunOptions Options() const {
    RunOptions options;
    options.program_folder = folder_.path();
    options.environment = {{"GRAPHICS_PROBE", "picture"}};
    return options;
  }
  // Waits for the display's questions about images.
  static void WaitForQuestions(PtyRun& run) {
    ASSERT_TRUE(run.WaitFor([&] { return run.output().find(frontend::GraphicsQueries()) != std::string::npos; }));
  }
  ProgramFolder folder_;
};

TEST_F(TerminalGraphicsTest, SixelTerminalGetsThePagePixelForPixelAndTheTextBack) {
  PtyRun run(Program(), 26, 80);
  WaitForQuestions(run);
  // A sixel terminal with cells of 8 x 14 pixels: the page fits 1:1.
  run.Type("\x1b[6;14;8t\x1b[4;364;640t\x1b[?62;4;22c");
  CourseRun twin("graphics_probe", Options());
  ASSERT_TRUE(twin.WaitForInput());
  const auto image_complete = [&] {
    const std::size_t start = run.output().rfind("\x1bP");
    return start != std::string::npos && run.output().find("\x1b\\", start) != std::string::npos &&
           run.output().find("weiter", start) == std::string::npos;
  };
  ASSERT_TRUE(run.WaitFor(image_complete)) << "no sixel image came";
  test::ImageTerminal terminal(26, 80, 8, 14);
  terminal.Feed(run.output());
  const auto shown = terminal.Screen();
  int wrong = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const frontend::Rgb colour = frontend::EgaColour(twin.PaletteEntry(twin.Pixel(x, y)));
      const test::Rgb8 expected{frontend::SixelPercent(colour.red), frontend::SixelPercent(colour.green),
                                frontend::SixelPercent(colour.blue)};
      if (shown[static_cast<std::size_t>(y) * 640 + x] != expected && ++wrong < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // A larger terminal: the picture is sent whole again, in the middle.
  const std::size_t before_resize = run.output().size();
  run.Resize(30, 90);
  const auto resent = [&] {
    const std::size_t start = run.output().find("\x1bP", before_resize);
    return start != std::string::npos && run.output().find("\x1b\\", start) != std::string::npos;
  };
  ASSERT_TRUE(run.WaitFor(resent)) << "no sixel image after the resize";
  test::ImageTerminal larger(30, 90, 8, 14);
  larger.Feed(std::string_view(run.output()).substr(before_resize));
  const frontend::Rgb centre = frontend::EgaColour(twin.PaletteEntry(twin.Pixel(320, 175)));
  EXPECT_EQ(larger.Screen()[static_cast<std::size_t>(2 * 14 + 175) * 720 + 5 * 8 + 320],
            (test::Rgb8{frontend::SixelPercent(centre.red), frontend::SixelPercent(centre.green),
                        frontend::SixelPercent(centre.blue)}));
  // The font zoomed: cells of 9 x 16 now. The picture is laid out anew.
  const std::size_t before_zoom = run.output().size();
  run.Resize(30, 91);  // zooming out by a little: one column more
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find("\x1b[16t", before_zoom) != std::string::npos; }));
  run.Type("\x1b[6;16;9t");
  ASSERT_TRUE(run.WaitFor([&] {
    return run.output().find("\"1;1;720;400", before_zoom) != std::string::npos;
  })) << "no image of 80 x 25 cells of 9 x 16";
  // Enter: the text mode. The picture is erased and the text drawn.
  const std::size_t before = run.output().size();
  run.Type("\r");
  twin.Press(Key::Enter);
  ASSERT_TRUE(twin.WaitForInput());
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find("\x1b[2J", before) != std::string::npos; }));
  test::ImageTerminal after(30, 91, 9, 16);
  after.Feed(std::string_view(run.output()).substr(before_zoom));
  const auto left = after.Screen();
  EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const auto& pixel) { return !pixel; }))
      << "no picture left";
  run.Type("\r");
  int status = 0;
  EXPECT_TRUE(run.WaitForEnd(status));
}

TEST_F(TerminalGraphicsTest, TerminalWithoutPixelImagesGetsBlocksWithReadableCaptions) {
  const struct {
    const char* answer;  // nothing: a terminal that answers nothing at all
    const char* setting;
  } cases[] = {
      {"\x1b[?62;22c", nullptr},                    // as tmux answers: no sixel, no kitty
      {"\x1b[6;14;8t\x1b[?62;4c", "text"},          // a sixel terminal, told to use text
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == nullptr ? "silent" : c.answer);
    if (c.setting != nullptr) setenv("TAVOLIN_GRAPHICS", c.setting, 1);
    PtyRun run(Program(), 25, 80);
    if (c.setting == nullptr) WaitForQuestions(run);
    if (c.answer != nullptr) run.Type(c.answer);
    const bool shown = run.WaitFor([&] {
      return run.term().RowUtf8(0).rfind("KREIS", 0) == 0 && run.term().RowUtf8(23).rfind("weiter mit -ENTER-", 0) == 0;
    });
    EXPECT_TRUE(shown) << TerminalScreen(run.term());
    // The circle's inside in its fill colour, EGA 3 (cyan).
    EXPECT_EQ(run.term().Colour(12, 40, true), frontend::EgaColour(3));
    EXPECT_EQ(run.output().find("\x1bP"), std::string::npos) << "no sixel";
    if (c.setting != nullptr) {
      EXPECT_EQ(run.output().find(frontend::GraphicsQueries()), std::string::npos) << "told: nothing to ask";
    }
    run.Type("\r\r");
    int status = 0;
    EXPECT_TRUE(run.WaitForEnd(status));
    unsetenv("TAVOLIN_GRAPHICS");
  }
}

// The exam on the terminal with a printer that fails: the screen shows no
// word of it, and once the course has given the terminal back, one line on
// the terminal says that the certificate was not printed and why.
TEST_F(TerminalDisplayTest, ACertificateThatCannotBePrintedIsNamedOnceTheTerminalIsBack) {
  folder_.Add("klausur");
  setenv("TAVOLIN_PRINTER", "/dev/full", 1);
  PtyRun run(folder_.path() + "/klausur", 25, 80);
  RunOptions options = Options();
  options.environment = {{"TAVOLIN_PRINTER", "/dev/null"}};
  CourseRun twin("klausur", options);
  unsetenv("TAVOLIN_PRINTER");
  // Keys typed before the display has the terminal would be flushed with
  // the terminal's line.
  ExpectSameScreen(run, twin);
  const char* answers[] = {R"(SAVE "PROGRAMM",A)", "delete 100-150", "WIDTH 40", "GOSUB 500", "",
                           "SWAP a%,b%", "X$=RIGHT$(strasse$,2)", "laenge=LEN(adresse$)", "LCOPY", "x$=inkey$", "",
                           "FILES", R"(KILL "info.txt")", "beep", "play musik$", R"(mkdir "tavolin")", "", "j"};
  for (const char* answer : answers) {
    TypeLineIntoBoth(run, twin, answer);
  }
  EXPECT_EQ(TerminalScreen(run.term()).find("gedruckt"), std::string::npos);
  run.Type("x");
  ASSERT_NO_FATAL_FAILURE(ExpectExitedWith(run, 0));
  const std::string notice =
      "tavolin: Das Zertifikat konnte nicht gedruckt werden: TAVOLIN_PRINTER=/dev/full: das Gerät ist voll.";
  ExpectNoticeOnceTheTerminalIsBack(run, notice);
}

// A sound file that takes nothing: the beep takes its time in silence, and
// once the terminal is back one line names the file and why.
TEST_F(TerminalDisplayTest, ASoundFileThatCannotBeWrittenIsNamedOnceTheTerminalIsBack) {
  folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "probe", "beeper");
  // A sound file's name for the full device.
  const std::string full = folder_.path() + "/voll.wav";
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
  PtyRun run(folder_.path() + "/beeper", 25, 80, StartedBy::Itself, {{"TAVOLIN_SOUND", full.c_str()}});
  ASSERT_TRUE(run.WaitFor([&] { return TerminalScreen(run.term()).find("beep>") != std::string::npos; }))
      << run.output();
  run.Type("\r");
  ASSERT_TRUE(run.WaitFor([&] { return TerminalScreen(run.term()).find("BEEPED") != std::string::npos; }))
      << run.output();
  EXPECT_EQ(run.output().find("Ton"), std::string::npos) << "nothing said on the course's screen";
  run.Type("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectExitedWith(run, 0));
  const std::string notice =
      "tavolin: Der Ton konnte nicht in die Datei geschrieben werden: TAVOLIN_SOUND=" + full + ": das Gerät ist voll.";
  ExpectNoticeOnceTheTerminalIsBack(run, notice);
}

// FILES on the terminal in a directory of names made to act on a terminal:
// the terminal shows the machine's cells and nothing else, its title and
// screen untouched, and none of the names' control sequences is written.
TEST_F(TerminalDisplayTest, HostileFileNamesNeverReachTheTerminalAsControlSequences) {
  folder_.Add("lektion7");
  const TemporaryFolder names_folder;
  const std::string names = names_folder.path().string();
  for (const std::string name : {"titel\x1b]0;HACKED\a.txt", "titel2\x1b]2;HACKED\x1b\\", "clear\x1b[2J\x1b[H",
                                 "c1\xc2\x9b" "2J", "line\nfeed", "bad\xff\xfe.bin", "del\x7f", "ocs8\xc2\x9d" "0;x"}) {
    std::ofstream(names + "/" + name) << "x";
  }
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(names);
  PtyRun run(folder_.path() + "/lektion7", 25, 80);
  std::filesystem::current_path(here);
  RunOptions options = Options();
  options.working_directory = names;
  CourseRun twin("lektion7", options);
  ExpectSameScreen(run, twin);
  for (const char* keys : {"\r", "\r"}) {
    run.Type(keys);
    twin.Press(Key::Enter);
    ExpectSameScreen(run, twin);
  }
  run.Type(" ");
  twin.Type(" ");
  ASSERT_TRUE(twin.WaitForInput());
  // Row 22, the free space, may differ by what others write meanwhile.
  const auto differences = [&] {
    return Differences(twin, run.term(), 1, 21, 0, 0) + Differences(twin, run.term(), 23, 3, 22, 0);
  };
  EXPECT_TRUE(run.WaitFor([&] { return differences().empty(); })) << differences() << TerminalScreen(run.term());
  EXPECT_NE(twin.Screen().find("titel■]~.txt"), std::string::npos) << twin.Screen();
  for (const std::string_view sequence : {"\x1b]0;", "\x1b]2;", "HACKED", "\x1b[2J", "\xc2\x9b", "\xc2\x9d", "\xff"}) {
    EXPECT_EQ(run.output().find(sequence), std::string::npos) << "written to the terminal: " << sequence;
  }
}

TEST_F(TerminalGraphicsTest, CtrlZAndFgDrawThePictureAnew) {
  PtyRun run(Program(), 26, 80, StartedBy::JobControlShell);
  WaitForQuestions(run);
  run.Type("\x1b[6;14;8t\x1b[?62;4c");
  const auto sixel_after = [&](std::size_t from) {
    const std::size_t start = run.output().find("\x1bP", from);
    return start != std::string::npos && run.output().find("\x1b\\", start) != std::string::npos;
  };
  ASSERT_TRUE(run.WaitFor([&] { return sixel_after(0); })) << "no sixel image came";
  run.Type("\x1a");
  ASSERT_TRUE(run.WaitFor([&] { return run.output().find(kStoppedMark) != std::string::npos; })) << "stopped";
  const std::size_t resumed = run.output().size();
  run.Type("fg\n");
  ASSERT_TRUE(run.WaitFor([&] { return sixel_after(resumed); })) << "the picture was not drawn again";
  test::ImageTerminal terminal(26, 80, 8, 14);
  terminal.Feed(std::string_view(run.output()).substr(resumed));
  ASSERT_EQ(terminal.sixel_images.size(), 1u);
  EXPECT_EQ(terminal.sixel_images[0].image.width, 640) << "the whole picture";
  EXPECT_EQ(terminal.sixel_images[0].image.height, 350);
  run.Type("\r\r");
  int status = 0;
  EXPECT_TRUE(run.WaitForEnd(status));
}

// --- every way out ---------------------------------------------------------------------

// A file of /proc, read with plain system calls: the process may end while
// it is read (the C++ streams would throw then).
std::string ProcFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t count; (count = read(fd, buffer, sizeof(buffer))) > 0;) text.append(buffer, static_cast<std::size_t>(count));
  close(fd);
  return text;
}

// The course's process of `name` below `pid` (its children, theirs ...).
pid_t DescendantNamed(pid_t pid, std::string_view name) {
  std::istringstream children(ProcFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  for (pid_t child; children >> child;) {
    std::string child_name = ProcFile("/proc/" + std::to_string(child) + "/comm");
    if (!child_name.empty() && child_name.back() == '\n') child_name.pop_back();
    if (child_name == name) return child;
    if (const pid_t found = DescendantNamed(child, name); found > 0) return found;
  }
  return -1;
}

// A lesson killed with SIGKILL: the menu that started it notices at once,
// draws its screen again and goes on; the terminal never froze.
TEST_F(TerminalDisplayTest, AKilledLessonGivesTheMenuBack) {
  folder_.Add("lektion7");
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  for (const char* line : {"L", "7"}) {
    TypeLineIntoBoth(run, twin, line);
  }
  const pid_t lesson = DescendantNamed(run.pid(), "lektion7");
  ASSERT_GT(lesson, 0);
  pid_t twin_lesson;
  {
    machine::Machine::Lock m(twin.machine());
    twin_lesson = machine::ProgramChain(m).Pid(1);
  }
  kill(lesson, SIGKILL);
  kill(twin_lesson, SIGKILL);
  // The twin's menu has noticed too.
  for (;;) {
    std::uint32_t seen;
    {
      machine::Machine::Lock m(twin.machine());
      if (machine::ProgramChain(m).Count() == 1) break;
      seen = twin.machine().Generation(machine::WakeWord::Keyboard);
    }
    twin.machine().WaitForChange(machine::WakeWord::Keyboard, seen, 50);
  }
  ExpectSameScreen(run, twin);
  EXPECT_NE(twin.RowText(2).find("L E K T I O N E N"), std::string::npos) << twin.Screen();
  // And it answers: back to the main menu.
  TypeLineIntoBoth(run, twin, "z");
}

// The main program killed with SIGKILL while a lesson runs: the display
// gives the terminal back, the lesson notices that its parent has gone and
// ends, within a second, and nothing of the course is left running.
TEST_F(TerminalDisplayTest, AKilledMainProgramTakesItsLessonWithIt) {
  folder_.Add("lektion7");
  PtyRun run(Program(), 25, 80);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(run, twin);
  for (const char* line : {"L", "7"}) {
    TypeLineIntoBoth(run, twin, line);
  }
  ASSERT_GT(DescendantNamed(run.pid(), "lektion7"), 0);
  const auto killed = std::chrono::steady_clock::now();
  kill(run.pid(), SIGKILL);
  int status = 0;
  ASSERT_TRUE(run.WaitForEnd(status));  // every holder of the terminal has gone
  const auto gone_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_LT(gone_ms, 1500) << "the course ended " << gone_ms << " ms after its main program";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ExpectModesRestored(run);
  EXPECT_EQ(ProcessesOfSession(run.pid()), std::vector<std::string>{});
}

// The ending signals, as the terminal sends them (to the whole foreground
// process group: closing it, Ctrl+C from a shell's kill) and as `kill`
// sends them to the main program, in the menu's field, in a lesson and in
// the exam's answer field: the terminal comes back, every process of the
// course ends, and the main program's status names the signal.
TEST_F(TerminalDisplayTest, EndingSignalsAnywhereEndTheWholeCourse) {
  folder_.Add("lektion7");
  folder_.Add("klausur");
  struct Place {
    const char* name;
    const char* program;
    std::vector<const char*> lines;
  };
  const Place places[] = {{"main menu", "tavolin", {}},
                          {"lesson", "tavolin", {"L", "7"}},
                          {"exam answer field", "klausur", {}}};
  for (const Place& place : places) {
    for (const bool to_group : {true, false}) {
      for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(std::string(place.name) + (to_group ? ", to the group, " : ", to the main program, ") +
                     strsignal(signal_number));
        PtyRun run(folder_.path() + "/" + place.program, 25, 80);
        CourseRun twin(place.program, Options());
        ExpectSameScreen(run, twin);
        for (const char* line : place.lines) {
          TypeLineIntoBoth(run, twin, line);
        }
        run.Type("ab");  // something typed into the field
        twin.Type("ab");
        ExpectSameScreen(run, twin);
        kill(to_group ? -run.pid() : run.pid(), signal_number);
        ASSERT_NO_FATAL_FAILURE(ExpectEndedBySignal(run, signal_number));
        EXPECT_EQ(ProcessesOfSession(run.pid()), std::vector<std::string>{});
      }
    }
  }
}

// The terminal closed under the course (its window shut): every process of
// the course ends, the main program by the SIGHUP the kernel sends.
TEST_F(TerminalDisplayTest, ClosingTheTerminalEndsTheWholeCourse) {
  folder_.Add("lektion7");
  for (const bool in_lesson : {false, true}) {
    SCOPED_TRACE(in_lesson ? "in a lesson" : "in the main menu");
    PtyRun run(Program(), 25, 80);
    CourseRun twin("tavolin", Options());
    ExpectSameScreen(run, twin);
    if (in_lesson) {
      for (const char* line : {"L", "7"}) {
        TypeLineIntoBoth(run, twin, line);
      }
    }
    const pid_t session = run.pid();
    const int status = run.HangUp();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    // The others may take a moment to see the hang-up.
    std::vector<std::string> left;
    for (int tries = 0; tries < 200 && !(left = ProcessesOfSession(session)).empty(); ++tries) {
      struct pollfd none {};
      poll(&none, 0, 10);
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "still running after 2 s";
  }
}

// The ending signals to the main program while the intro runs (a child
// drawing on a graphics page): the terminal comes back and nothing of the
// course is left, within a second.
TEST_F(TerminalDisplayTest, EndingSignalsDuringTheIntroEndTheWholeCourse) {
  folder_.Add("vorspann");
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    PtyRun run(Program(), 25, 80);
    ASSERT_TRUE(run.WaitFor([&] { return DescendantNamed(run.pid(), "vorspann") > 0; }));
    const auto sent = std::chrono::steady_clock::now();
    kill(run.pid(), signal_number);
    ASSERT_NO_FATAL_FAILURE(ExpectEndedBySignal(run, signal_number));
    // Waiting on the terminal meanwhile, which takes what is written to it.
    const std::vector<std::string> left =
        WaitUntilSessionEnded(run.pid(), sent + std::chrono::seconds(1), [&] { run.WaitFor([] { return false; }, 5); });
    EXPECT_EQ(left, std::vector<std::string>{}) << "still running a second after the signal";
  }
}

// The display killed under the course, in the main menu, in a lesson and
// in the intro: the program sees it at once, gives the terminal back as it
// found it, says so in one line and ends, and the whole course with it.
TEST_F(TerminalDisplayTest, AKilledDisplayGivesTheTerminalBackAndEndsTheCourse) {
  folder_.Add("lektion7");
  for (const char* place : {"main menu", "lesson", "intro"}) {
    SCOPED_TRACE(place);
    if (std::string_view(place) == "intro") folder_.Add("vorspann");
    PtyRun run(Program(), 25, 80);
    if (std::string_view(place) == "intro") {
      ASSERT_TRUE(run.WaitFor([&] { return DescendantNamed(run.pid(), "vorspann") > 0; }));
    } else {
      CourseRun twin("tavolin", Options());
      ExpectSameScreen(run, twin);
      if (std::string_view(place) == "lesson") {
        for (const char* line : {"L", "7"}) TypeLineIntoBoth(run, twin, line);
        ASSERT_GT(DescendantNamed(run.pid(), "lektion7"), 0);
      }
    }
    const pid_t display = DescendantNamed(run.pid(), "tavolin-display");
    ASSERT_GT(display, 0);
    const auto killed = std::chrono::steady_clock::now();
    kill(display, SIGKILL);
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));  // every holder of the terminal has gone
    const auto gone_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();
    EXPECT_LT(gone_ms, 1000) << "the course ended " << gone_ms << " ms after its display";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    ExpectModesRestored(run);
    const std::string line = "tavolin: die Anzeige (tavolin-display) ist ausgefallen; der Kurs endet.\r\n";
    const std::size_t said = run.output().find(line);
    EXPECT_NE(said, std::string::npos) << run.output().substr(run.output().size() - std::min<std::size_t>(400, run.output().size()));
    EXPECT_EQ(run.output().find(line, said + 1), std::string::npos) << "said once";
    EXPECT_EQ(ProcessesOfSession(run.pid()), std::vector<std::string>{});
  }
}

// Two courses at once in the same folder, each on its terminal: neither
// disturbs the other, and neither leaves anything behind in the folder or
// holds any file but its terminals, pipes and shared memory.
TEST_F(TerminalDisplayTest, TwoCoursesInOneFolderDoNotDisturbEachOther) {
  const TemporaryFolder working_folder;
  const std::string folder = working_folder.path().string();
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder);
  PtyRun first(Program(), 25, 80);
  PtyRun second(Program(), 25, 80);
  std::filesystem::current_path(here);
  CourseRun twin("tavolin", Options());
  ExpectSameScreen(first, twin);
  ExpectSameScreen(second, twin);
  for (const pid_t pid : {first.pid(), second.pid()}) {
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
      std::error_code error;
      const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
      EXPECT_TRUE(target.starts_with("/dev/pts/") || target.starts_with("pipe:") || target.starts_with("/memfd:") ||
                  target == "/dev/null")
          << "holds " << target;
    }
  }
  first.Type("q\r");
  ASSERT_TRUE(first.WaitFor([&] { return TerminalScreen(first.term()) != TerminalScreen(second.term()); }));
  first.Type("j\r");
  int status = 0;
  ASSERT_TRUE(first.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The second still shows the main menu and answers.
  ExpectSameScreen(second, twin);
  second.Type("L\r");
  twin.TypeLine("L");
  ExpectSameScreen(second, twin);
  kill(second.pid(), SIGTERM);
  ASSERT_TRUE(second.WaitForEnd(status));
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "left behind in the working folder";
}

// --- where the course cannot serve ----------------------------------------------------

// A terminal that cannot show the course: one line on standard error saying
// what is needed, status 1, and the terminal as it was.
TEST_F(TerminalDisplayTest, ATerminalThatCannotShowTheCourseIsToldWhatIsNeeded) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, const char*>> environment;
    const char* message;
  };
  const Case cases[] = {
      {"TERM=dumb", {{"TERM", "dumb"}},
       "tavolin: Der Kurs braucht ein Terminal mit Farben und Cursorsteuerung; TERM ist \"dumb\".\r\n"},
      {"TERM unset", {{"TERM", nullptr}},
       "tavolin: Der Kurs braucht ein Terminal mit Farben und Cursorsteuerung; TERM ist nicht gesetzt.\r\n"},
      {"LANG=C", {{"LANG", "C"}},
       "tavolin: Der Kurs braucht ein Terminal mit UTF-8; die Spracheinstellung (LC_ALL, LC_CTYPE, LANG) ist "
       "\"C\" (zum Beispiel LANG=C.UTF-8 setzen).\r\n"},
      {"LC_ALL=POSIX over a UTF-8 LANG", {{"LC_ALL", "POSIX"}},
       "tavolin: Der Kurs braucht ein Terminal mit UTF-8; die Spracheinstellung (LC_ALL, LC_CTYPE, LANG) ist "
       "\"POSIX\" (zum Beispiel LANG=C.UTF-8 setzen).\r\n"},
      {"no language setting at all", {{"LANG", nullptr}},
       "tavolin: Der Kurs braucht ein Terminal mit UTF-8; die Spracheinstellung (LC_ALL, LC_CTYPE, LANG) ist "
       "nicht gesetzt (zum Beispiel LANG=C.UTF-8 setzen).\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(Program(), 25, 80, StartedBy::Itself, c.environment);
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(run.output(), c.message);
    EXPECT_FALSE(run.term().alternate_screen());
    const struct termios now = run.Modes();
    EXPECT_EQ(now.c_lflag, run.initial_modes().c_lflag);
    EXPECT_EQ(now.c_iflag, run.initial_modes().c_iflag);
  }
  // A UTF-8 setting in any spelling serves.
  for (const char* locale : {"de_DE.UTF-8", "en_US.utf8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    PtyRun run(Program(), 25, 80, StartedBy::Itself, {{"LANG", locale}});
    EXPECT_TRUE(run.WaitFor([&] { return run.term().alternate_screen(); })) << run.output();
  }
}

// A setting the course does not know, or a sound file it cannot create:
// one line naming the setting and what it takes, status 1, and nothing of
// the course on the terminal (no alternate screen, no mode changed).
TEST_F(TerminalDisplayTest, ASettingTheCourseDoesNotKnowIsNamedBeforeAnythingIsShown) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, const char*>> environment;
    const char* message;
  };
  constexpr const char* kSoundTakes = "TAVOLIN_SOUND nimmt none oder den Pfad einer Datei, die auf .wav endet.\r\n";
  const std::string no_folder_message =
      std::string("tavolin: TAVOLIN_SOUND=/no-such-folder/kurs.wav: die Tondatei lässt sich nicht anlegen (den "
                  "Ordner gibt es nicht); ") + kSoundTakes;
  const TemporaryFolder settings_folder;
  const std::string folder_wav = settings_folder.path().string() + "/ordner.wav";
  ASSERT_EQ(mkdir(folder_wav.c_str(), 0700), 0);
  const std::string folder_message = "tavolin: TAVOLIN_SOUND=" + folder_wav +
                                     ": die Tondatei lässt sich nicht anlegen (das ist ein Verzeichnis); " + kSoundTakes;
  const std::string bogus_sound = "tavolin: TAVOLIN_SOUND=bogus kennt der Kurs nicht; " + std::string(kSoundTakes);
  const Case cases[] = {
      {"display", {{"TAVOLIN_DISPLAY", "bogus"}},
       "tavolin: TAVOLIN_DISPLAY=bogus kennt der Kurs nicht; TAVOLIN_DISPLAY nimmt terminal, window oder headless.\r\n"},
      {"display in capitals", {{"TAVOLIN_DISPLAY", "Terminal"}},
       "tavolin: TAVOLIN_DISPLAY=Terminal kennt der Kurs nicht; TAVOLIN_DISPLAY nimmt terminal, window oder "
       "headless.\r\n"},
      {"graphics", {{"TAVOLIN_GRAPHICS", "bogus"}},
       "tavolin: TAVOLIN_GRAPHICS=bogus kennt der Kurs nicht; TAVOLIN_GRAPHICS nimmt kitty, sixel oder text.\r\n"},
      {"sound", {{"TAVOLIN_SOUND", "bogus"}}, bogus_sound.c_str()},
      {"sound, in the window", {{"TAVOLIN_DISPLAY", "window"}, {"TAVOLIN_SOUND", "bogus"}}, bogus_sound.c_str()},
      {"sound file that is a folder", {{"TAVOLIN_SOUND", folder_wav.c_str()}}, folder_message.c_str()},
      {"sound file in a folder not there", {{"TAVOLIN_SOUND", "/no-such-folder/kurs.wav"}}, no_folder_message.c_str()},
      {"a hostile value", {{"TAVOLIN_GRAPHICS", "\x1b]2;owned\x07"}},
       "tavolin: TAVOLIN_GRAPHICS=?]2;owned? kennt der Kurs nicht; TAVOLIN_GRAPHICS nimmt kitty, sixel oder "
       "text.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(Program(), 25, 80, StartedBy::Itself, c.environment);
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(run.output(), c.message);
    EXPECT_FALSE(run.term().alternate_screen());
    EXPECT_EQ(run.Modes().c_lflag, run.initial_modes().c_lflag);
  }
}

// Empty settings are the defaults, and a sound file that can be made is
// not made before the first sound: checking it leaves nothing behind.
TEST_F(TerminalDisplayTest, EmptySettingsAndAGoodSoundFileStartTheCourse) {
  const TemporaryFolder settings_folder;
  const std::string wav = settings_folder.path().string() + "/kurs.wav";
  PtyRun run(Program(), 25, 80, StartedBy::Itself,
             {{"TAVOLIN_DISPLAY", ""}, {"TAVOLIN_GRAPHICS", ""}, {"TAVOLIN_SOUND", wav.c_str()}});
  EXPECT_TRUE(run.WaitFor([&] { return run.term().alternate_screen(); })) << run.output();
  EXPECT_FALSE(std::filesystem::exists(wav));
  kill(run.pid(), SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedBySignal(run, SIGTERM));
}

// Standard input or output no terminal (a pipe, /dev/null) and no window:
// the same one line, whether the terminal was asked for or is the default.
TEST_F(TerminalDisplayTest, WithoutATerminalTheCourseSaysSoAndEnds) {
  struct Case {
    const char* name;
    const char* setting;  // TAVOLIN_DISPLAY
    bool output_a_pipe;   // else standard input is /dev/null
  };
  for (const Case& c : {Case{"input /dev/null, the default", nullptr, false},
                        Case{"output a pipe, the default", nullptr, true},
                        Case{"input /dev/null, the terminal asked for", "terminal", false}}) {
    SCOPED_TRACE(c.name);
    int errors[2];
    int output[2];
    ASSERT_EQ(pipe(errors), 0);
    ASSERT_EQ(pipe(output), 0);
    const std::string program = Program();
    const pid_t pid = fork();
    if (pid == 0) {
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, STDIN_FILENO);
      dup2(c.output_a_pipe ? output[1] : null_fd, STDOUT_FILENO);
      dup2(errors[1], STDERR_FILENO);
      setsid();  // no controlling terminal to fall back on
      if (c.setting != nullptr) {
        setenv("TAVOLIN_DISPLAY", c.setting, 1);
      } else {
        unsetenv("TAVOLIN_DISPLAY");
      }
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("TAVOLIN_MACHINE_FD");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(errors[1]);
    close(output[1]);
    std::string said;
    char buffer[512];
    for (ssize_t count; (count = read(errors[0], buffer, sizeof(buffer))) > 0;) said.append(buffer, static_cast<std::size_t>(count));
    close(errors[0]);
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // Nothing that shows nobody anything (headless) is recommended.
    EXPECT_EQ(said, "tavolin: Der Kurs braucht ein Terminal: Standardeingabe und -ausgabe sind keines.\n");
  }
}

// The window asked for where none can open (no desktop session; SDL's
// offscreen driver, which shows nothing): the course runs on the terminal
// it was started from, and says nothing about it.
TEST_F(TerminalDisplayTest, AWindowThatCannotOpenGivesWayToTheTerminal) {
  using Environment = std::vector<std::pair<std::string, const char*>>;
  const Environment cases[] = {
      {{"TAVOLIN_DISPLAY", "window"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
      {{"TAVOLIN_DISPLAY", "window"}, {"SDL_VIDEODRIVER", "offscreen"}},
  };
  for (const Environment& environment : cases) {
    SCOPED_TRACE(environment.back().second != nullptr ? "offscreen driver" : "no desktop session");
    PtyRun run(Program(), 25, 80, StartedBy::Itself, environment);
    CourseRun twin("tavolin", Options());
    ExpectSameScreen(run, twin);
    const pid_t display = DescendantNamed(run.pid(), "tavolin-display");
    ASSERT_GT(display, 0);
    EXPECT_EQ(CommandLine(display), "tavolin-display") << "the terminal display, not the window";
    TypeLineIntoBoth(run, twin, "q");
    run.Type("j\r");
    ASSERT_NO_FATAL_FAILURE(ExpectExitedWith(run, 0));
    EXPECT_EQ(run.output().find("Fenster"), std::string::npos) << "said nothing";
  }
}

// --- bad input ------------------------------------------------------------------------

// CPU time (in clock ticks) the process `pid` and its descendants have used.
long long CpuTicksOfTree(pid_t pid) {
  long long ticks = 0;
  const std::string text = ProcFile("/proc/" + std::to_string(pid) + "/stat");
  const auto end = text.rfind(')');
  if (end != std::string::npos) {
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stoll(field);  // utime, stime
    }
  }
  std::istringstream children(ProcFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  for (pid_t child; children >> child;) ticks += CpuTicksOfTree(child);
  return ticks;
}

// Types `bytes` into `run` ten at a time, reading what it shows meanwhile:
// 1000 bytes a second.
void TypeAtAThousandBytesASecond(PtyRun& run, std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size(); pos += 10) {
    run.Type(bytes.substr(pos, 10));
    run.WaitFor([] { return false; }, 10);
  }
}

// After a second of quiet, the CPU clock ticks `run` and its descendants
// take in the second that follows.
long long IdleTicksOfTheNextSecond(PtyRun& run) {
  run.WaitFor([] { return false; }, 1000);
  const long long ticks_before = CpuTicksOfTree(run.pid());
  run.WaitFor([] { return false; }, 1000);
  return CpuTicksOfTree(run.pid()) - ticks_before;
}

// Bytes no user means as Enter or as a way out (Enter, line feed, Ctrl+C,
// Ctrl+\, Ctrl+Z) are left out: everything else a terminal can send is in.
std::string RandomTerminalBytes(std::mt19937& random, std::size_t count) {
  static const std::string pieces[] = {
      "\x1b", "\x1b[", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b]0;x", "\x1bP", std::string(1, '\0'),
      "\x1b[200~", "\x1b[201~", "\xc0\xaf", "\xe0\x80\xaf", "\xff", "\xfe", "\xed\xa0\x80", "\xc3", "\xe2\x82",
      "\x1b[A", "\x1b[D", "\x1b[H", "\x1b[F", "\x1b[2~", "\x1b[3~", "\x7f", "\x08", "\t", "\x13", "\x11", "ü",
  };
  std::string bytes;
  while (bytes.size() < count) {
    if (random() % 3 == 0) {
      bytes += pieces[random() % std::size(pieces)];
    } else {
      // Nor a final byte that could close a sequence into Enter (keypad
      // Enter ESC O M, CSI 13 u, CSI 27;5;13 ~).
      const char c = static_cast<char>(random() % 256);
      if (std::string_view("\r\n\x03\x1c\x1aMu~", 8).find(c) == std::string_view::npos) bytes += c;
    }
  }
  return bytes;
}

// Random bytes into a lesson's pause (the echoing line editor of the
// lessons, which wraps a long line onto the rows below as PRINT does, and
// ignores what it cannot take): the lesson neither ends nor hangs, is idle
// within a second of the last byte, and Esc and Enter still take it on.
TEST_F(TerminalDisplayTest, RandomBytesIntoALessonsPauseLeaveItWorking) {
  folder_.Add("lektion7");
  PtyRun run(folder_.path() + "/lektion7", 25, 80);
  CourseRun twin("lektion7", Options());
  ExpectSameScreen(run, twin);
  std::mt19937 random(20261231);
  std::string bytes = RandomTerminalBytes(random, 2000);
  bytes += "\x1b[200~" + RandomTerminalBytes(random, 10000) + "\x1b[201~" + std::string(300, 'x');
  TypeAtAThousandBytesASecond(run, bytes);
  const long long idle_ticks = IdleTicksOfTheNextSecond(run);
  EXPECT_LE(idle_ticks, 5) << "busy a second after the last byte (clock ticks)";
  ASSERT_EQ(kill(run.pid(), 0), 0) << "the lesson ended";
  // Esc takes back whatever was typed, Enter ends the pause: the next page.
  run.Type("\x1b");
  run.WaitFor([] { return false; }, 100);  // Esc alone is told from a sequence by a pause
  run.Type("\r");
  twin.Press(Key::Enter);
  ExpectSameScreen(run, twin);
  kill(run.pid(), SIGTERM);
  int status = 0;
  ASSERT_TRUE(run.WaitForEnd(status));
  ExpectModesRestored(run);
}

// Random bytes into the practice editor of lesson 1 (the interpreter's
// screen editor, where Esc on an empty line leaves the practice as it would
// leave a BASIC direct mode): the lesson neither crashes nor hangs and is
// idle within a second of the last byte; a SIGTERM still ends it cleanly.
TEST_F(TerminalDisplayTest, RandomBytesIntoThePracticeEditorOfLessonOne) {
  folder_.Add("lektion1");
  PtyRun run(folder_.path() + "/lektion1", 25, 80);
  CourseRun twin("lektion1", Options());
  ExpectSameScreen(run, twin);
  for (int page = 0; page < 9; ++page) {
    run.Type("\r");
    twin.Press(Key::Enter);
    ExpectSameScreen(run, twin);
  }
  std::mt19937 random(20270101);
  std::string bytes = RandomTerminalBytes(random, 3000);
  bytes += "\x1b[200~" + RandomTerminalBytes(random, 10000) + "\x1b[201~" + std::string(300, '9');
  TypeAtAThousandBytesASecond(run, bytes);
  const long long idle_ticks = IdleTicksOfTheNextSecond(run);
  EXPECT_LE(idle_ticks, 5) << "busy a second after the last byte (clock ticks)";
  ASSERT_EQ(kill(run.pid(), 0), 0) << "the lesson ended";
  EXPECT_TRUE(run.term().alternate_screen());
  kill(run.pid(), SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedBySignal(run, SIGTERM));
}

// Random bytes into the answer field of the main menu and of the exam's
// first question, at 1000 bytes a second, then a 10 kB paste, key repeats
// and a lone Esc: the course neither ends nor hangs, it is idle within a
// second of the last byte, every row but the field's is what it was, the
// cursor stands on the field's row, and the course still answers the keys
// that follow.
TEST_F(TerminalDisplayTest, RandomBytesIntoAnAnswerFieldStayInTheField) {
  folder_.Add("klausur");
  struct Field {
    const char* program;
    const char* name;
  };
  for (const Field& field : {Field{"tavolin", "main menu"}, Field{"klausur", "exam question 1"}}) {
    SCOPED_TRACE(field.name);
    PtyRun run(folder_.path() + "/" + field.program, 25, 80);
    CourseRun twin(field.program, Options());
    ExpectSameScreen(run, twin);
    const auto [field_row, field_column] = twin.Cursor();
    std::mt19937 random(20261230);
    std::string bytes = RandomTerminalBytes(random, 3000);
    bytes += "\x1b[200~" + RandomTerminalBytes(random, 10000) + "\x1b[201~";
    bytes += std::string(500, 'a') + std::string(200, '\x7f') + "\x1b";
    TypeAtAThousandBytesASecond(run, bytes);
    const long long idle_ticks = IdleTicksOfTheNextSecond(run);
    EXPECT_LE(idle_ticks, 5) << "busy a second after the last byte (clock ticks)";
    ASSERT_EQ(kill(run.pid(), 0), 0) << "the course ended";
    EXPECT_TRUE(run.term().alternate_screen());
    for (int row = 1; row <= 25; ++row) {
      if (row == field_row) continue;
      EXPECT_TRUE(Differences(twin, run.term(), row, 1, row - 1, 0).empty())
          << Differences(twin, run.term(), row, 1, row - 1, 0) << TerminalScreen(run.term());
    }
    EXPECT_EQ(run.term().Cursor().row, field_row - 1);
    EXPECT_GE(run.term().Cursor().col, field_column - 1);
    // Still answering: Home, then a whole answer the menu knows is typed
    // over the rest; Enter redraws the menu at least.
    run.Type("\r");
    twin.Type(" ");
    twin.Press(Key::Enter);
    ASSERT_TRUE(twin.WaitForInput());
    EXPECT_TRUE(run.WaitFor([&] { return run.term().Cursor().row == twin.Cursor().first - 1; }))
        << TerminalScreen(run.term());
    kill(run.pid(), SIGTERM);
    int status = 0;
    ASSERT_TRUE(run.WaitForEnd(status));
    ExpectModesRestored(run);
  }
}

}  // namespace
}  // namespace tavolin::testing
