// `tavolin` on the command line, as users try any command: --help and
// --version answer and end at once, anything else is refused with status 2.
// Each run has a time limit: a tavolin that ignored its argument would start
// the course (headless, with no terminal) and never end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/driver/course_run.h"
#include "tests/temporary_directory.h"

extern char** environ;

namespace tavolin {
namespace {

struct CommandResult {
  int exit_status = -1;
  std::string standard_output;
  std::string standard_error;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the build's tavolin (or `program`) with `arguments`, standard input
// from /dev/null, standard output into a file (or `output_path`), and no
// TAVOLIN_ settings; kills it after ten seconds.
CommandResult RunTavolin(const std::vector<std::string>& arguments, std::string output_path = {},
                         std::string_view program_name = "tavolin") {
  char folder_pattern[] = "/tmp/tavolin-command-XXXXXX";
  const std::string folder = mkdtemp(folder_pattern);
  const std::string out_path = output_path.empty() ? folder + "/out" : output_path;
  const std::string err_path = folder + "/err";
  const std::string program = testing::CourseRun::BuildProgramFolder() + "/" + std::string(program_name);

  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("TAVOLIN_")) environment.emplace_back(*entry);
  }
  std::vector<char*> envp;
  for (auto& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CommandResult result;
  if (spawned == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (output_path.empty()) result.standard_output = ReadWhole(out_path);
  result.standard_error = ReadWhole(err_path);
  std::filesystem::remove_all(folder);
  return result;
}

constexpr const char* kUsageLine = "Aufruf: tavolin [--help] [--version] | tavolin basic [DATEI]\n";

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutputAndEnds) {
  const auto result = RunTavolin({"--help"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.standard_output.starts_with(kUsageLine)) << result.standard_output;
  for (const char* line : {"\n  --help     zeigt diese Hilfe und endet\n",
                           "\n  --version  zeigt die Version und endet\n", "\n  basic [DATEI]  startet den BASIC-Interpreter",
                           "Einsteiger\": acht Lektionen zu\nGW-BASIC mit Beispielen",
                           "\nF2 holt auf einer Seite einer Lektion ihr Programm in den Interpreter;\n", "man tavolin\n"}) {
    EXPECT_NE(result.standard_output.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(result.standard_error, "");
}

TEST(CommandLine, VersionPrintsTheOneVersionOfTheBuild) {
  const auto result = RunTavolin({"--version"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_output, "tavolin (Tavoline) " TAVOLIN_VERSION "\n");
  EXPECT_EQ(result.standard_error, "");
}

TEST(CommandLine, TheFirstOptionDecides) {
  EXPECT_TRUE(RunTavolin({"--help", "--version"}).standard_output.starts_with(kUsageLine));
  EXPECT_EQ(RunTavolin({"--version", "--help"}).standard_output, "tavolin (Tavoline) " TAVOLIN_VERSION "\n");
}

// An answer that cannot be written is no success (`tavolin --help > /dev/full`).
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const auto result = RunTavolin({option}, "/dev/full");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error, "tavolin: Schreibfehler auf der Standardausgabe\n");
  }
}

// Every argument that is not exactly one of the two options, wherever it
// stands, is named on standard error, with nothing on standard output.
TEST(CommandLine, AnyOtherArgumentIsRefusedWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  const Case cases[] = {
      {{"-x"}, "-x"},
      {{"--hel"}, "--hel"},
      {{"--HELP"}, "--HELP"},
      {{"help"}, "help"},
      {{""}, ""},
      {{"--version=2"}, "--version=2"},
      {{"--help", "lektion2"}, "lektion2"},
      {{"lektion2", "--help"}, "lektion2"},
      {{"basic", "a.bas", "b.bas"}, "b.bas"},
      {{"--help", "basic"}, "basic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    const auto result = RunTavolin(c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "tavolin: unbekanntes Argument \"" + c.refused + "\"\n" + kUsageLine +
                                         "Mehr mit \"tavolin --help\".\n");
  }
}

// The display program started by hand, with or without --help (its
// descriptors are not the course's): one line saying that the course
// starts it, and nothing else happens.
TEST(CommandLine, TheDisplayStartedByHandSaysTheCourseStartsIt) {
  const std::string line =
      "tavolin-display ist die Anzeige des Kurses und wird von tavolin gestartet; den Kurs mit tavolin starten.\n";
  const auto help = RunTavolin({"--help"}, {}, "tavolin-display");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.standard_output, line);
  EXPECT_EQ(help.standard_error, "");
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--window"}, {"x"}}) {
    SCOPED_TRACE(arguments.empty() ? "no argument" : arguments[0]);
    const auto by_hand = RunTavolin(arguments, {}, "tavolin-display");
    EXPECT_EQ(by_hand.exit_status, 2);
    EXPECT_EQ(by_hand.standard_output, "");
    EXPECT_EQ(by_hand.standard_error, line);
  }
}

// `tavolin basic FILE` with a file that cannot be read: one line on
// standard error naming it and why, in German as the course speaks, status
// 1, no course started.
TEST(CommandLine, BasicWithAFileThatCannotBeReadEndsWithStatus1) {
  const testing::TemporaryFolder temporary;
  const std::string folder = temporary.path().string();
  temporary.Write("GROSS.BAS", std::string((1 << 20) + 1, '\n'));
  const std::string large = folder + "/GROSS.BAS";
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/PROGRAMM.BAS", "die Datei gibt es nicht"},
      {folder, "das ist ein Verzeichnis"},
      {large, "die Datei ist größer als 1048576 Bytes"},
  };
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    const auto result = RunTavolin({"basic", file});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "tavolin basic: " + file + " kann nicht gelesen werden: " + why + "\n");
  }
}

}  // namespace
}  // namespace tavolin
