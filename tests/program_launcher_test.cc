// Programs starting programs: a probe program linked under several names
// (parent, child, chain1..chain4, spinner) runs on the headless machine.
#include "runtime/program_launcher.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "machine/program_chain.h"
#include "tests/driver/course_run.h"
#include "tests/posix_fixtures.h"
#include "tests/terminal_vterm.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::Key;
using testing::ProgramFolder;
using testing::RunOptions;

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    for (const char* name : {"parent", "child", "chain1", "chain2", "chain3", "chain4", "spinner", "loner"}) {
      folder_.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "probe", name);
    }
  }
  RunOptions Options(std::vector<std::pair<std::string, std::string>> environment) {
    RunOptions options;
    options.program_folder = folder_.path();
    options.environment = std::move(environment);
    return options;
  }
  ProgramFolder folder_;
};

TEST_F(LauncherTest, AMissingProgramShowsTheInterpretersMessageAndTheCallerGoesOn) {
  CourseRun run("parent", Options({{"PROBE_CHILD", "nosuchprogram"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(1), "PARENT");
  EXPECT_NE(run.RowText(2).find("nosuchprogram: not found"), std::string::npos) << run.Screen();
  EXPECT_EQ(run.RowText(3), "BACK>");
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
}

TEST_F(LauncherTest, ACommandsOutputIsShownLineByLineOnTheScreen) {
  CourseRun run("parent", Options({{"PROBE_CHILD", "echo Hallo; printf 'Gr\303\274\303\237e\r\nohne Ende'"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), "Hallo") << run.Screen();
  EXPECT_EQ(run.RowText(3), "Grüße") << run.Screen();
  EXPECT_EQ(run.RowText(4), "ohne EndeBACK>") << run.Screen();
}

TEST_F(LauncherTest, NothingInTheEnvironmentRunsBeforeTheCommand) {
  const std::string script = folder_.path() + "/injected.sh";
  std::ofstream(script) << "echo INJECTED\n";
  // bash imports a function for `echo` from BASH_FUNC_echo%%.
  CourseRun run("parent", Options({{"PROBE_CHILD", "echo nur das"}, {"COMSPEC", "/bin/bash"},
                                   {"BASH_ENV", script}, {"ENV", script},
                                   {"BASH_FUNC_echo%%", "() { builtin echo UNTERGESCHOBEN; }"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), "nur das") << run.Screen();
  EXPECT_EQ(run.RowText(3), "BACK>") << run.Screen();
}

TEST_F(LauncherTest, AShellWithoutACommandNeedsTheTerminalAndSaysSoWithout) {
  CourseRun run("loner", Options({}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(1), "LONER");
  EXPECT_EQ(run.RowText(2), "SHELL ohne Befehl braucht das Terminal");
  EXPECT_EQ(run.RowText(3), "BACK>");
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"loner"});
}

TEST_F(LauncherTest, WhatAChildLeavesOnTheScreenStaysForItsParent) {
  CourseRun run("parent", Options({}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(1), "PARENT");
  EXPECT_EQ(run.RowText(5), "CHILD SCREENBACK>");
  EXPECT_EQ(run.Attribute(5, 1), 113);  // the child's colours
  EXPECT_EQ(run.Attribute(5, 13), 112);  // the parent's own
  EXPECT_EQ(run.Cursor(), std::make_pair(5, 19));
}

TEST_F(LauncherTest, AChildEndingOnRow25MovesTheScreenUpBeforeTheParentWrites) {
  CourseRun run("parent", Options({{"PROBE_ROW25", "1"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(4), "CHILD SCREEN");
  EXPECT_EQ(run.RowText(24), "ROW25BACK>");
  EXPECT_EQ(run.RowText(25), "");
  EXPECT_EQ(run.RowText(1), "") << run.Screen();
}

TEST_F(LauncherTest, AChainOfHandOversUnwindsAtOnceWhenTheLastEnds) {
  CourseRun run("parent", Options({{"PROBE_CHILD", "chain1"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"parent", "chain1", "chain2", "chain3", "chain4"}));
  for (int depth = 1; depth <= 4; ++depth) EXPECT_EQ(run.RowText(1 + depth), "CHAIN " + std::to_string(depth));
  EXPECT_EQ(run.RowText(6), "last>");
  run.TypeLine("");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  // Nobody on the way back wrote anything: the parent goes on below chain4.
  EXPECT_EQ(run.RowText(7), "BACK>");
  EXPECT_EQ(run.RowText(8), "");
}

TEST_F(LauncherTest, BreakEndsOnlyTheInnermostProgram) {
  CourseRun run("parent", Options({{"PROBE_CHILD", "spinner"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"parent", "spinner"}));
  run.Press(Key::Break);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  EXPECT_EQ(run.RowText(2), "BACK>");
  run.TypeLine("");
  ASSERT_TRUE(run.WaitForEnd());
}

TEST_F(LauncherTest, AProgramWhoseParentWasKilledEndsInsteadOfWaitingForever) {
  // An Inkey loop, a line input; started directly and through the
  // interpreter, which the parent's end takes with it too.
  for (const char* comspec : {"", "/bin/sh"}) {
    for (const char* child : {"spinner", "chain4"}) {
      SCOPED_TRACE(std::string(child) + (*comspec ? " through " : " directly") + comspec);
      std::vector<std::pair<std::string, std::string>> environment = {{"PROBE_CHILD", child}};
      if (*comspec) environment.emplace_back("COMSPEC", comspec);
      CourseRun run("parent", Options(environment));
      ASSERT_TRUE(run.WaitForInput());
      pid_t parent_pid;
      pid_t child_pid;
      {
        machine::Machine::Lock m(run.machine());
        const machine::ProgramChain chain(m);
        ASSERT_EQ(chain.Count(), 2);
        parent_pid = chain.Pid(0);
        child_pid = chain.Pid(1);
      }
      const std::vector<pid_t> below = testing::DescendantsOf(parent_pid);
      kill(parent_pid, SIGKILL);
      EXPECT_TRUE(testing::WaitFor([&] { return testing::ProcessEnded(child_pid); })) << child << " is still waiting";
      for (const pid_t pid : below) EXPECT_TRUE(testing::WaitFor([&] { return testing::ProcessEnded(pid); })) << pid;
    }
  }
}

TEST_F(LauncherTest, InkeyLoopsSeeExtendedKeysAsZeroAndScanCode) {
  CourseRun run("spinner", Options({}));
  ASSERT_TRUE(run.WaitForInput());
  run.Press(Key::Up);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(1), "KEY 0  72");
}

// COMSPEC naming no interpreter: the failure on the course screen, as the
// interpreter's message for a missing program is shown, and the caller goes on.
TEST_F(LauncherTest, AnInterpreterThatCannotBeStartedIsNamedOnTheScreenAndTheCallerGoesOn) {
  folder_.AddScript("plain-text", "echo never");
  std::filesystem::permissions(folder_.path() + "/plain-text", std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_write);
  {
    std::ofstream garbage(folder_.path() + "/garbage");
    garbage << "\x7f\x01\x02 not a program\n";
  }
  std::filesystem::permissions(folder_.path() + "/garbage", std::filesystem::perms::owner_all);
  struct Case {
    std::string comspec;
    std::string line;
  };
  const Case cases[] = {
      {"/nonexistent/interpreter", "Befehlsinterpreter /nonexistent/interpreter: nicht gefunden"},
      {"no-such-shell", "Befehlsinterpreter no-such-shell: nicht gefunden"},
      {folder_.path(), "Befehlsinterpreter " + folder_.path() + ": nicht ausführbar"},
      {folder_.path() + "/plain-text", "Befehlsinterpreter " + folder_.path() + "/plain-text: nicht ausführbar"},
      {folder_.path() + "/garbage", "Befehlsinterpreter " + folder_.path() + "/garbage: kein Programm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comspec);
    CourseRun run("parent", Options({{"COMSPEC", c.comspec}}));
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(1), "PARENT");
    EXPECT_EQ(run.RowText(2), c.line) << run.Screen();
    EXPECT_EQ(run.RowText(3), "BACK>") << run.Screen();
    EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  }
}

// SHELL without a command and an interpreter that cannot be started: named
// on the course screen as for SHELL with a command. A bare name not found on
// the search path is known before the terminal is needed; on a terminal,
// what the start itself says (a path that does not exist) is named too.
TEST_F(LauncherTest, ShellWithoutACommandNamesAnInterpreterThatCannotBeStarted) {
  {
    SCOPED_TRACE("without a terminal");
    CourseRun run("loner", Options({{"COMSPEC", "no-such-shell"}}));
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(1), "LONER");
    EXPECT_EQ(run.RowText(2), "Befehlsinterpreter no-such-shell: nicht gefunden") << run.Screen();
    EXPECT_EQ(run.RowText(3), "BACK>") << run.Screen();
  }
  for (const std::string comspec : {"no-such-shell", "/nonexistent/interpreter"}) {
    SCOPED_TRACE("on a terminal, COMSPEC " + comspec);
    int master = -1;
    int slave = -1;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    const std::string program = folder_.path() + "/loner";
    const pid_t pid = fork();
    if (pid == 0) {
      close(master);
      if (login_tty(slave) != 0) _exit(127);
      close_range(3, ~0U, 0);
      setenv("TAVOLIN_DISPLAY", "terminal", 1);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("TAVOLIN_MACHINE_FD");
      setenv("COMSPEC", comspec.c_str(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
    testing::VirtualTerminal term(25, 80);
    const std::string failure = "Befehlsinterpreter " + comspec + ": nicht gefunden";
    const auto shown = [&] {
      return term.RowUtf8(0).starts_with("LONER") && term.RowUtf8(1).starts_with(failure) &&
             term.RowUtf8(2).starts_with("BACK>");
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shown() && std::chrono::steady_clock::now() < deadline) {
      struct pollfd poller {master, POLLIN, 0};
      if (poll(&poller, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t count = read(master, buffer, sizeof(buffer));
      if (count <= 0) break;
      term.Write(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    std::string screen;
    for (int row = 0; row < 25; ++row) screen += term.RowUtf8(row) + "\n";
    EXPECT_TRUE(shown()) << screen;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
  }
}

// An interpreter that hangs before it starts anything of the course: Break
// ends it and whatever it started (its process group), and the caller goes on.
TEST_F(LauncherTest, BreakEndsAHangingInterpreterWithEverythingItStarted) {
  folder_.AddScript("hanging-shell", "sleep 600 & sleep 600");
  CourseRun run("parent", Options({{"COMSPEC", folder_.path() + "/hanging-shell"}}));
  std::vector<pid_t> sleepers;
  ASSERT_TRUE(testing::WaitFor([&] {
    sleepers.clear();
    for (const pid_t pid : testing::DescendantsOf(run.pid())) {
      if (testing::ProcessName(pid) == "sleep") sleepers.push_back(pid);
    }
    return sleepers.size() == 2;
  }));
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  run.Press(Key::Break);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), "BACK>") << run.Screen();
  for (const pid_t pid : sleepers) EXPECT_TRUE(testing::WaitFor([&] { return testing::ProcessEnded(pid); })) << pid;
}

TEST_F(LauncherTest, TheInterpreterIsNamedByComspecInAnyCase) {
  folder_.AddScript("fakeshell", "echo \"FAKE $*\"");
  CourseRun run("parent", Options({{"Comspec", folder_.path() + "/fakeshell"}}));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), "FAKE -c child");
  EXPECT_EQ(run.RowText(3), "BACK>");
}

TEST_F(LauncherTest, ProgramsAreNotLookedForInTheCurrentDirectory) {
  const std::string cwd = folder_.path() + "/work";
  std::filesystem::create_directory(cwd);
  {
    std::ofstream script(cwd + "/stray");
    script << "#!/bin/sh\necho RAN FROM HERE\n";
  }
  std::filesystem::permissions(cwd + "/stray", std::filesystem::perms::owner_all);
  RunOptions options = Options({{"PROBE_CHILD", "stray"}, {"PATH", ".::/usr/bin:/bin"}});
  options.working_directory = cwd;
  CourseRun run("parent", options);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Screen().find("RAN FROM HERE"), std::string::npos) << run.Screen();
  EXPECT_NE(run.RowText(2).find("stray: not found"), std::string::npos) << run.Screen();
}

// Installed, the main program lies in bin/ and the course's other programs
// in bin/../libexec/tavoline: the main program finds them there from its own
// path, whatever folder it is started in and under whatever link, and never
// takes a program of that name from the current directory.
TEST_F(LauncherTest, AnInstalledMainProgramFindsTheCourseInLibexec) {
  namespace fs = std::filesystem;
  const fs::path root = folder_.path() + "/prefix";
  fs::create_directories(root / "bin");
  fs::create_directories(root / "libexec/tavoline");
  fs::create_directories(root / "links");
  fs::create_directories(root / "elsewhere");
  fs::copy_file(fs::path(folder_.path()) / "parent", root / "bin/parent");
  fs::copy_file(fs::path(folder_.path()) / "child", root / "libexec/tavoline/child");
  fs::create_symlink(root / "bin/parent", root / "links/parent");
  // A stray "child" in the current directory would leave a mark.
  {
    std::ofstream stray(root / "elsewhere/child");
    stray << "#!/bin/sh\ntouch " << (root / "stray-ran").string() << "\n";
  }
  fs::permissions(root / "elsewhere/child", fs::perms::owner_all);

  for (const fs::path& folder : {root / "bin", root / "links"}) {
    SCOPED_TRACE(folder.string());
    RunOptions options = Options({{"PATH", ".:/usr/bin:/bin"}});
    options.program_folder = folder.string();
    options.working_directory = (root / "elsewhere").string();
    CourseRun run("parent", options);
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(5), "CHILD SCREENBACK>") << run.Screen();
    EXPECT_FALSE(fs::exists(root / "stray-ran"));
  }
}

// A program in the course's own folder starts directly, without the
// interpreter; where the system cannot start it that way, the interpreter
// does what it always does with it.
TEST_F(LauncherTest, ACourseFolderProgramTheSystemCannotStartGoesThroughTheInterpreter) {
  struct Case {
    const char* name;
    const char* file;
    const char* shown;
  };
  const Case cases[] = {
      {"a script without #! line", "echo NO INTERPRETER LINE\n", "NO INTERPRETER LINE"},
      {"a script naming a missing interpreter", "#!/nonexistent/sh\necho NEVER\n", "stand: not found"},
  };
  for (const auto& c : cases) {
    const std::string script = folder_.path() + "/stand";
    {
      std::ofstream out(script, std::ios::trunc);
      out << c.file;
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    CourseRun run("parent", Options({{"PROBE_CHILD", "stand"}}));
    ASSERT_TRUE(run.WaitForInput()) << c.name;
    EXPECT_NE(run.RowText(2).find(c.shown), std::string::npos) << c.name << "\n" << run.Screen();
    EXPECT_EQ(run.RowText(3), "BACK>") << c.name << "\n" << run.Screen();
  }
}

// COMSPEC=sh names the interpreter by name only: it is looked for along the
// search path, as every program is, not in the current directory.
TEST_F(LauncherTest, AnInterpreterNamedWithoutAFolderIsNotTakenFromTheCurrentDirectory) {
  const std::string cwd = folder_.path() + "/work";
  std::filesystem::create_directory(cwd);
  {
    std::ofstream script(cwd + "/sh");
    script << "#!/bin/sh\necho STRAY SHELL\n";
  }
  std::filesystem::permissions(cwd + "/sh", std::filesystem::perms::owner_all);
  RunOptions options = Options({{"COMSPEC", "sh"}, {"PATH", "/usr/bin:/bin"}});
  options.working_directory = cwd;
  CourseRun run("parent", options);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Screen().find("STRAY SHELL"), std::string::npos) << run.Screen();
  EXPECT_EQ(run.RowText(5), "CHILD SCREENBACK>") << run.Screen();
}

// The interpreter's output is shown line by line: a program of the buffer
// style starts no empty row for a piece of output that holds several lines.
TEST_F(LauncherTest, TheInterpretersOutputIsWrittenLineByLineInEveryStyle) {
  const std::string first(50, 'a'), second(50, 'b');
  folder_.AddScript("talker", "printf '" + first + "\\n" + second + "\\n'");
  for (const char* buffer : {"0", "1"}) {
    std::vector<std::pair<std::string, std::string>> environment = {
        {"COMSPEC", folder_.path() + "/talker"}};
    if (buffer == std::string_view("1")) environment.emplace_back("PROBE_BUFFER", "1");
    CourseRun run("parent", Options(environment));
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(2), first) << run.Screen();
    EXPECT_EQ(run.RowText(3), second) << run.Screen();
    EXPECT_EQ(run.RowText(4), "BACK>") << run.Screen();
  }
}

TEST(SearchPath, CourseFolderFirstThenOnlyAbsoluteEntries) {
  EXPECT_EQ(platform::SearchPathForChild("/course", "/usr/bin:.::bin:/course:/bin"), "/course:/usr/bin:/bin");
  EXPECT_EQ(platform::SearchPathForChild("/course", ""), "/course");
}

}  // namespace
}  // namespace tavolin
