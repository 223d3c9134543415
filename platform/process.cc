#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix.h"

extern char** environ;

namespace tavolin::platform {

std::optional<std::string> EnvironmentValueIgnoringCase(std::string_view name) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const auto equals = text.find('=');
    if (equals != name.size()) continue;
    if (strncasecmp(text.data(), name.data(), name.size()) == 0) {
      return std::string(text.substr(equals + 1));
    }
  }
  return std::nullopt;
}

std::string ExecutableFolder() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Set by the build from the install folders (cmake/TavolinInstall.cmake).
#ifndef TAVOLIN_PROGRAM_FOLDER_FROM_BIN
#define TAVOLIN_PROGRAM_FOLDER_FROM_BIN "../libexec/tavoline"
#endif

std::string CourseProgramFolder() {
  const std::string own_folder = ExecutableFolder();
  if (own_folder.empty()) return own_folder;
  const std::string installed_folder = own_folder + "/" TAVOLIN_PROGRAM_FOLDER_FROM_BIN;
  struct stat status {};
  if (stat(installed_folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return own_folder;
  // Without the "..": the folder as the programs in it see themselves.
  char resolved[PATH_MAX];
  if (realpath(installed_folder.c_str(), resolved) == nullptr) return own_folder;
  return resolved;
}

std::string SearchPathForChild(std::string_view first_folder, std::string_view path) {
  std::string result(first_folder);
  for (const std::string_view folder : AbsoluteSearchFolders(path)) {
    if (folder == first_folder) continue;
    if (!result.empty()) result += ':';
    result += folder;
  }
  return result;
}

namespace {

// In the child between fork and exec (only async-signal-safe calls): its
// process group, the end with its parent, standard input from /dev/null
// and output into the pipe, every signal unblocked; the exec's errno goes
// into `report`, which closes on a successful exec.
[[noreturn]] void ExecChild(const char* path, char* const argv[], char* const envp[], ChildGroup group,
                            pid_t parent, int null_fd, int output_fd, int report) {
  // The child shares the parent's memory until the exec (vfork): none of
  // the parent's handlers may run here, so every caught signal goes back to
  // its default (in the child's own table) before the mask is opened.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
  }
  if (group == ChildGroup::Own) setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the parent ended before the line above
  dup2(null_fd, STDIN_FILENO);
  dup2(output_fd, STDOUT_FILENO);
  dup2(output_fd, STDERR_FILENO);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(path, argv, envp);
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = write(report, &error, sizeof(error));
  _exit(127);
}

// This process's environment with PATH replaced by `search_path`, and
// without the variables that make a shell run something of their making
// besides its command (bash's BASH_ENV and exported functions, the POSIX
// shell's ENV): what runs is the program and its command, nothing the
// environment slips in.
std::vector<std::string> ChildEnvironment(const std::string& search_path) {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("PATH=") || text.starts_with("BASH_ENV=") || text.starts_with("ENV=") ||
        text.starts_with("BASH_FUNC_")) {
      continue;
    }
    environment.emplace_back(text);
  }
  environment.push_back("PATH=" + search_path);
  return environment;
}

// What a child is started with, as execve and posix_spawn take it: argv
// (the program, then its arguments) and the environment, as strings and as
// the null-ended pointer arrays into them. Not copyable: the arrays point
// into this object's own strings.
class ChildVectors {
 public:
  ChildVectors(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& search_path)
      : environment_(ChildEnvironment(search_path)) {
    arguments_.push_back(program);
    arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
    for (auto& text : arguments_) argv_.push_back(text.data());
    argv_.push_back(nullptr);
    for (auto& text : environment_) envp_.push_back(text.data());
    envp_.push_back(nullptr);
  }
  ChildVectors(const ChildVectors&) = delete;
  ChildVectors& operator=(const ChildVectors&) = delete;

  char* const* argv() const { return argv_.data(); }
  char* const* envp() const { return envp_.data(); }

 private:
  std::vector<std::string> environment_;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// The errno of the exec, or 0 when it succeeded (the pipe closed unwritten).
int ExecError(int report) {
  int error = 0;
  ssize_t got = 0;
  while ((got = read(report, &error, sizeof(error))) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof(error)) ? error : 0;
}

}  // namespace

ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& search_path, ChildGroup group, const ChildWatch& watch) {
  ChildOutcome outcome;
  const ChildVectors vectors(program, arguments, search_path);

  int pipe_fds[2] = {-1, -1};
  int report[2] = {-1, -1};
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0 || pipe2(pipe_fds, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    for (const int fd : {null_fd, pipe_fds[0], pipe_fds[1], report[0], report[1]}) {
      if (fd >= 0) close(fd);
    }
    outcome.start_error = errno;
    return outcome;
  }
  const pid_t parent = getpid();
  // vfork, not fork: the child only sets itself up and execs, and copying
  // the parent's page tables took a hand-over from below `sh -c true` to
  // half again as long. Every signal stays blocked until the child has reset
  // its handlers.
  sigset_t all_signals, parent_mask;
  sigfillset(&all_signals);
  pthread_sigmask(SIG_BLOCK, &all_signals, &parent_mask);
  const pid_t pid = vfork();
  if (pid == 0) {
    ExecChild(program.c_str(), vectors.argv(), vectors.envp(), group, parent, null_fd, pipe_fds[1], report[1]);
  }
  const int fork_error = errno;
  pthread_sigmask(SIG_SETMASK, &parent_mask, nullptr);
  errno = fork_error;
  close(null_fd);
  close(pipe_fds[1]);
  close(report[1]);
  // The child has taken its own group already: vfork returns here only
  // after its exec (or its end).
  const int exec_error = pid < 0 ? errno : ExecError(report[0]);
  close(report[0]);
  if (pid < 0 || exec_error != 0) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    close(pipe_fds[0]);
    outcome.start_error = exec_error;
    return outcome;
  }
  outcome.result = StartResult::Started;

  // Relay the child's output until it ends. A grandchild that keeps the pipe
  // open after the child has ended must not keep us waiting.
  char buffer[512];
  bool pipe_open = true;
  bool interrupted = false;
  for (;;) {
    struct pollfd poller {pipe_fds[0], POLLIN, 0};
    const int ready = poll(&poller, pipe_open ? 1 : 0, 50);
    if (ready > 0) {
      const ssize_t count = read(pipe_fds[0], buffer, sizeof(buffer));
      if (count > 0) {
        if (watch.on_output) watch.on_output(std::string_view(buffer, static_cast<std::size_t>(count)));
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        pipe_open = false;
      }
    } else if (ready < 0 && errno != EINTR) {
      pipe_open = false;
    }
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (!interrupted && watch.interrupt && watch.interrupt()) {
      // Whatever runs the child, and whatever it started: all of it.
      if (group == ChildGroup::Own) kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      interrupted = true;
    }
  }
  // Whatever the child wrote just before it ended.
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  for (;;) {
    const ssize_t count = read(pipe_fds[0], buffer, sizeof(buffer));
    if (count <= 0) break;
    if (watch.on_output) watch.on_output(std::string_view(buffer, static_cast<std::size_t>(count)));
  }
  close(pipe_fds[0]);
  return outcome;
}

ChildOutcome RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& search_path, int in_fd, int out_fd, int err_fd) {
  const ChildVectors vectors(program, arguments, search_path);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  // The child starts with the signals as a shell expects them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGPIPE, SIGCHLD}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The terminal's Ctrl+C and Ctrl+\ are the child's while it runs, as
  // system() has them.
  const SignalsIgnored keys_for_the_child({SIGINT, SIGQUIT});
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, vectors.argv(), vectors.envp());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result == 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A shell with job control took the terminal for a process group of
    // its own; the terminal's foreground is this program's group again.
    if (isatty(in_fd)) {
      const SignalsIgnored from_the_background({SIGTTOU});
      tcsetpgrp(in_fd, getpgrp());
    }
  }
  ChildOutcome outcome;
  if (result == 0) {
    outcome.result = StartResult::Started;
  } else {
    outcome.start_error = result;
  }
  return outcome;
}

bool EndWithParent() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  return !ParentHasEnded();
}

std::int32_t ThisProcessId() { return static_cast<std::int32_t>(getpid()); }

bool ParentHasEnded() {
  static const pid_t first_parent = getppid();
  return getppid() != first_parent;
}

// poll without descriptors, not nanosleep: poll and clock_gettime are on
// POSIX's list of async-signal-safe functions, nanosleep is not.
void SleepMilliseconds(int milliseconds) {
  const long long deadline_ns = MonotonicNs() + milliseconds * 1000000LL;
  for (long long left_ns = deadline_ns - MonotonicNs(); left_ns > 0; left_ns = deadline_ns - MonotonicNs()) {
    poll(nullptr, 0, static_cast<int>((left_ns + 999999) / 1000000));
  }
}

}  // namespace tavolin::platform
