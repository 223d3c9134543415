#include "runtime/program_launcher.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontend/link/display_link.h"
#include "machine/cp437.h"
#include "platform/posix.h"
#include "platform/process.h"
#include "runtime/graphics_screen.h"

namespace tavolin {
namespace {

constexpr const char* kDefaultInterpreter = "/bin/sh";

// Shows what the interpreter writes: UTF-8 turned into code page 437, each
// line end one line end on the screen.
class OutputRelay {
 public:
  explicit OutputRelay(TextConsole& console) : console_(console) {}
  void Take(std::string_view bytes) {
    pending_ += bytes;
    const auto last_line_end = pending_.rfind('\n');
    if (last_line_end == std::string::npos) return;
    Show(std::string_view(pending_).substr(0, last_line_end + 1));
    pending_.erase(0, last_line_end + 1);
  }
  void Finish() {
    if (!pending_.empty()) Show(pending_);
    pending_.clear();
  }

 private:
  // Line by line, as PRINT of each line: a buffer-style program starts a new
  // row only for a line that does not fit, never for a piece of output that
  // merely holds several lines.
  void Show(std::string_view utf8) {
    std::string line;
    for (const char c : utf8) {
      if (c == '\r') continue;
      if (c != '\n') {
        line += c;
        continue;
      }
      console_.Print(machine::Utf8ToCp437(line));
      console_.NewLine();
      line.clear();
    }
    if (!line.empty()) console_.Print(machine::Utf8ToCp437(line));
  }
  TextConsole& console_;
  std::string pending_;
};

// The line for an interpreter that cannot be started, in the words of the
// shell's own message for a missing program ("sh: 1: name: not found").
std::string InterpreterFailure(const std::string& interpreter, int error) {
  return "Befehlsinterpreter " + interpreter + ": " + platform::ExecProblemText(error) + "\n";
}

// The search path for every child: the course's folder first, then the
// absolute entries of PATH.
std::string ChildSearchPath(const std::string& course_folder) {
  const char* path = std::getenv("PATH");
  return platform::SearchPathForChild(course_folder, path != nullptr ? path : "");
}

// The command interpreter, as the user named it and as it is started.
struct Interpreter {
  std::string name;     // COMSPEC's value, or /bin/sh
  std::string program;  // its path; empty when a bare name is not found
};

// COMSPEC names the interpreter by its path; a bare name ("sh") is looked
// for along the search path like any program, never in the current
// directory. One that is not found cannot be started.
Interpreter FindInterpreter(const std::optional<std::string>& comspec, const std::string& search_path) {
  Interpreter interpreter;
  interpreter.name = comspec && !comspec->empty() ? *comspec : kDefaultInterpreter;
  interpreter.program = interpreter.name;
  if (interpreter.program.find('/') == std::string::npos) {
    interpreter.program = platform::FindOnSearchPath(interpreter.program, search_path).value_or(std::string());
  }
  return interpreter;
}

}  // namespace

void ProgramLauncher::Shell(std::string_view name) {
  console_.RestoreStartCursor();
  const std::string course_folder = platform::CourseProgramFolder();
  const std::string search_path = ChildSearchPath(course_folder);
  // A course program beside this one starts directly: what the interpreter
  // would do with the name, without the cost of starting the interpreter
  // first. Everything else (another interpreter chosen with COMSPEC, names
  // found along the search path, missing programs and the interpreter's
  // message for them) goes through the interpreter.
  const auto comspec = platform::EnvironmentValueIgnoringCase("COMSPEC");
  const auto sibling = comspec ? std::nullopt : platform::ProgramInFolder(course_folder, name);
  const Interpreter interpreter = FindInterpreter(comspec, search_path);
  std::vector<std::string> arguments;
  if (!name.empty()) arguments = {"-c", std::string(name)};

  place_.WaitForChild();
  OutputRelay relay(console_);
  platform::ChildWatch watch;
  watch.on_output = [&](std::string_view bytes) { relay.Take(bytes); };
  // Break while the child has not taken its place in the chain (an
  // interpreter that hangs, or one that never starts a course program):
  // nobody else would ever take it.
  watch.interrupt = [&] { return place_.TakeBreakForChild(); };
  platform::ChildOutcome outcome;
  // A sibling the system cannot start by itself (a script without a #! line,
  // or one whose #! interpreter is missing) goes to the interpreter, which
  // runs it or reports it in its own words, as it would have done anyway.
  // A course program runs in this program's process group, under the
  // terminal's job control as this one; an interpreter in one of its own,
  // which Break ends whole with whatever the interpreter started.
  if (sibling) outcome = platform::RunChild(*sibling, {}, search_path, platform::ChildGroup::Parents, watch);
  if (outcome.result == platform::StartResult::NotStarted) {
    if (interpreter.program.empty()) {
      outcome.start_error = ENOENT;
    } else {
      outcome = platform::RunChild(interpreter.program, arguments, search_path, platform::ChildGroup::Own, watch);
    }
    // The interpreter itself could not be started: said as the interpreter
    // says that a program is missing, and the course goes on.
    if (outcome.result == platform::StartResult::NotStarted) {
      relay.Take(InterpreterFailure(interpreter.name, outcome.start_error));
    }
  }
  relay.Finish();
  // A child that died without leaving the chain is taken off it here.
  place_.ChildEnded();
  // One that died on a graphics page left it there; this program draws on
  // the text screen, in its own colours (SCREEN 0 set 7 on 0).
  const std::uint8_t colours = console_.attribute();
  ReturnToTextScreen(console_);
  console_.Color((colours & 15) | ((colours & 128) ? 16 : 0), (colours >> 4) & 7);
  console_.ForgetPendingWrap();
  console_.MoveOutOfRow25();
  console_.ShowInputCursor();
}

void ProgramLauncher::ShellInteractive() {
  const std::string search_path = ChildSearchPath(platform::CourseProgramFolder());
  const Interpreter interpreter = FindInterpreter(platform::EnvironmentValueIgnoringCase("COMSPEC"), search_path);
  // An interpreter that is not found needs no terminal to say so: the
  // course's screen stays, with the failure on it as Shell shows it.
  platform::ChildOutcome outcome;
  if (interpreter.program.empty()) {
    outcome.start_error = ENOENT;
  } else if (!frontend::LendTerminal([&](int in_fd, int out_fd, int err_fd) {
               place_.WaitForChild();
               outcome = platform::RunOnTerminal(interpreter.program, {}, search_path, in_fd, out_fd, err_fd);
               place_.ChildEnded();
             })) {
    console_.Print(kNoTerminalForShell);
    console_.NewLine();
    return;
  }
  if (outcome.result == platform::StartResult::NotStarted) {
    OutputRelay relay(console_);
    relay.Take(InterpreterFailure(interpreter.name, outcome.start_error));
    relay.Finish();
  }
}

void ProgramLauncher::Run(std::string_view name) {
  Shell(name);
  End();
}

void ProgramLauncher::End() { throw ProgramEnd{}; }

}  // namespace tavolin
