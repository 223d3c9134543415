// Processes and the environment: what the program launcher needs of the
// operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::platform {

// The value of the environment variable whose name equals `name` without
// regard to case (COMSPEC, Comspec, comspec).
std::optional<std::string> EnvironmentValueIgnoringCase(std::string_view name);

// The folder holding the running executable (symbolic links resolved).
std::string ExecutableFolder();

// The folder of the course's programs. In a build all of them lie in one
// folder, the running program's own. Installed, only the main program lies
// in bin/; the others (and the display) live in a folder of their own,
// bin/../libexec/tavoline, so they do not crowd the user's PATH: when that
// folder exists beside the running program's, it is the course's folder.
// Found from /proc/self/exe, so neither the current directory nor the way
// the program was started (a symbolic link, a relative path) matters.
std::string CourseProgramFolder();

// The search path for a child: `first_folder`, then the absolute entries of
// `path` in order. Empty and relative entries, which mean the current
// directory, are left out, as is a repeat of `first_folder`.
std::string SearchPathForChild(std::string_view first_folder, std::string_view path);

enum class StartResult { Started, NotStarted };

// What the parent does while its child runs.
struct ChildWatch {
  // Handed whatever the child writes to its standard output and error.
  std::function<void(std::string_view)> on_output;
  // Asked again and again while the child runs (at least every 50 ms);
  // true ends the child's whole process group at once.
  std::function<bool()> interrupt;
};

struct ChildOutcome {
  StartResult result = StartResult::NotStarted;
  int start_error = 0;  // the errno of the failed start (ENOENT, EACCES, ENOEXEC ...)
};

// Where the child runs among the process groups.
enum class ChildGroup {
  // The parent's own: the terminal's job control (Ctrl+Z, fg) and its
  // hang-up reach it as they reach the parent. For a course program.
  Parents,
  // A group the child leads, so that whatever it starts in turn (an
  // interpreter's own children) can be ended with it.
  Own,
};

// Starts `program` with `arguments` (argv[1..]), PATH set to `search_path`
// (and no BASH_ENV, ENV or exported bash functions, which would have a
// shell run something besides its command), standard input from /dev/null and standard output and error into a pipe,
// in `group`, and waits until it has ended, handing its output to the watch
// meanwhile; an interrupt the watch asks for ends the child (SIGKILL), and
// with a group of its own that whole group. The child ends with this
// process: its parent-death signal is SIGKILL, so no program of a course
// outlives the one that started it, however that one ended. Nothing is
// started when `program` cannot be executed; `start_error` says why.
ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& search_path, ChildGroup group, const ChildWatch& watch);

// Runs `program` with `arguments` (PATH set to `search_path`) on the
// terminal: its standard input, output and error are `in_fd`, `out_fd` and
// `err_fd`; returns once it has ended. Meanwhile this process ignores
// SIGINT and SIGQUIT (the terminal's keys are the child's, as system() has
// it); afterwards the terminal's foreground is this process's group again,
// should the child have taken it for a group of its own. Nothing is started
// when `program` cannot be executed; `start_error` says why.
ChildOutcome RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& search_path, int in_fd, int out_fd, int err_fd);

// Makes this process end (SIGKILL) when the process that started it ends,
// as RunChild's children do; for a program an interpreter started in
// between, which does not inherit the setting. False when that parent has
// ended already.
bool EndWithParent();

// Whether the process that started this one has ended (this process was
// handed to another parent). The parent is taken at the first call.
bool ParentHasEnded();

// The process id of this process.
std::int32_t ThisProcessId();

// Sleeps for `milliseconds`, a signal handled meanwhile included.
// Async-signal-safe.
void SleepMilliseconds(int milliseconds);

}  // namespace tavolin::platform
