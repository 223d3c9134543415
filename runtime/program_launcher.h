// The program launcher: course programs start one another by name.
//
// As a BASIC program's SHELL does, ProgramLauncher::Shell runs the command
// interpreter with the program name and waits until it ends; the child runs
// on the same machine (screen and keyboard) and whatever it leaves on the
// screen stays there. ProgramLauncher::Run hands over: shell the next program
// and end as soon as it returns, so a chain of lessons is a stack of waiting
// programs that unwinds at once when the innermost one ends.
//
// The interpreter is the one named by COMSPEC (the name matched without
// regard to case), otherwise /bin/sh, started as `interpreter -c name`. It
// finds the name in the folder of the course's own programs first, then
// along the search path; never in the current directory, which would run any
// file of that name in whatever folder the user happens to be. What the
// interpreter writes (its message for a missing program) is shown on the
// course screen through the console. A course program that lies in the
// course's own folder is started directly, without the interpreter, unless
// COMSPEC names one: the same program runs the same way, in half the time.
// One the system cannot start by itself (a script without a #! line) goes
// to the interpreter after all. A COMSPEC without a folder ("sh") is looked
// for along the search path too.
#pragma once

#include <string_view>

#include "runtime/chain_place.h"
#include "runtime/text_console.h"

namespace tavolin {

inline constexpr std::string_view kNoTerminalForShell = "SHELL ohne Befehl braucht das Terminal";

class ProgramLauncher {
 public:
  // Starts children from the program at `place`, showing on `console`.
  ProgramLauncher(TextConsole& console, ChainPlace& place) : console_(console), place_(place) {}

  // Runs `name` as a child and returns when it has ended.
  void Shell(std::string_view name);
  // SHELL without a command: the command interpreter runs on the terminal,
  // for the user to type commands, until it ends; the course's screen then
  // comes back, redrawn (frontend/link/display_link.h). Where the course has no
  // terminal of its own (its window, the headless driver, or a program
  // started by another one, whose first program owns the terminal), nothing
  // starts and the line kNoTerminalForShell is printed on the screen. An
  // interpreter that cannot be started is named on the screen as Shell
  // names it; one whose bare name is not on the search path is named so
  // without the terminal being lent.
  void ShellInteractive();
  // Shell(name), then End.
  [[noreturn]] void Run(std::string_view name);
  // Ends the current program; the program that started it continues.
  [[noreturn]] void End();

 private:
  TextConsole& console_;
  ChainPlace& place_;
};

}  // namespace tavolin
