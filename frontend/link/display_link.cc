// The program's side of the link to its display process.
//
// Signals. The display takes the terminal out of canonical mode and echo;
// Ctrl+C and Ctrl+\ are keys of the PC, so the terminal's interrupt and
// quit characters are off. The suspend character stays: Ctrl+Z stops the
// course as it stops any terminal program. The program catches SIGTSTP, has
// the display give the terminal back and waits for that before it stops; on
// SIGCONT it asks the display to take the terminal again. SIGTERM, SIGHUP,
// SIGINT and SIGQUIT to the program, and its crashes, first end the display
// (so that the terminal is back before the shell's prompt) and then take
// their usual course; the programs it started end with it (they end with
// their parent: platform/process.h). A SIGKILL leaves the control pipe
// without a writer, which ends the display as well.
//
// The display's own end. A display that ends while the program still runs
// (killed, crashed) would leave the course running where nobody sees it,
// and the terminal in raw mode on the alternate screen. The program sees
// its display end at once (SIGCHLD), gives the terminal back as far as a
// program can (the modes it had before the display took it, and the bytes
// that undo what the display set: the alternate screen, the hidden cursor,
// bracketed paste, autowrap, the cursor shape, the palette), says so in one
// line on its standard error and ends; the programs it started end with it.
//
// Output. Whatever the program writes to its standard output or error (a
// sanitizer report, a message of the C++ runtime) would garble the screen
// and vanish with the alternate screen: it goes into a pipe to the display,
// which writes it to the terminal after giving the terminal back.
#include "frontend/link/display_link.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/terminal/terminal_capabilities.h"
#include "frontend/terminal/terminal_frame.h"
#include "platform/posix.h"
#include "platform/process.h"

extern char** environ;

namespace tavolin::frontend {
namespace {

// Where the display shows the course.
enum class DisplayPlace { Terminal, Window };

// What giving the terminal back after the display's death takes, prepared
// before the display starts (nothing of it may be built in the handler).
struct TerminalRestore {
  bool saved = false;
  struct termios modes {};
  char leave[256] = {};
  std::size_t leave_length = 0;
};

// What the program's signal handlers need; set once the display runs.
struct LinkState {
  std::atomic<int> control{-1};
  int answer = -1;
  pid_t pid = -1;
  int saved_stdout = -1;
  int saved_stderr = -1;
  bool on_terminal = false;
  TerminalRestore terminal;
  struct sigaction previous[32] {};
};
LinkState g_link;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// How long the program waits for its display to give the terminal back
// before it ends the display itself.
constexpr int kDisplayEndMs = 1000;

// Gives the terminal back as far as a program can, for a display that
// could not: the modes it had before, and the bytes that undo what the
// display set. Safe in a signal handler.
void RestoreTerminal() {
  const TerminalRestore& terminal = g_link.terminal;
  if (!terminal.saved) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, nullptr);  // also from the background
  [[maybe_unused]] ssize_t ignored = write(g_link.saved_stdout, terminal.leave, terminal.leave_length);
  tcsetattr(STDIN_FILENO, TCSANOW, &terminal.modes);
}

// Waits for the display to end, kDisplayEndMs at most: a display that hangs
// (a window system that no longer answers) must not keep the program, and
// with it the course, from ending; the program then gives the terminal
// back itself. Safe in a signal handler.
void ReapDisplay() {
  int status = 0;
  for (int waited_ms = 0; waited_ms < kDisplayEndMs; waited_ms += 5) {
    const pid_t done = waitpid(g_link.pid, &status, WNOHANG);
    if (done == g_link.pid || (done < 0 && errno != EINTR)) return;
    platform::SleepMilliseconds(5);
  }
  kill(g_link.pid, SIGKILL);
  while (waitpid(g_link.pid, &status, 0) < 0 && errno == EINTR) {
  }
  RestoreTerminal();
}

// Ends the display and waits until it has given the terminal back; then the
// program's output goes to the terminal again. Safe in a signal handler.
void EndDisplay() {
  const int control = g_link.control.exchange(-1);
  if (control < 0) return;
  close(control);
  ReapDisplay();
  dup2(g_link.saved_stdout, STDOUT_FILENO);
  dup2(g_link.saved_stderr, STDERR_FILENO);
}

constexpr char kDisplayDied[] = ": die Anzeige (tavolin-display) ist ausgefallen; der Kurs endet.\n";

// The display ended by itself: the terminal back as far as a program can,
// one line, and the end of the program (and so of the course).
[[noreturn]] void DisplayDied() {
  RestoreTerminal();
  const char* name = program_invocation_short_name;
  [[maybe_unused]] ssize_t ignored = write(g_link.saved_stderr, name, std::strlen(name));
  ignored = write(g_link.saved_stderr, kDisplayDied, sizeof(kDisplayDied) - 1);
  _exit(1);
}

void ChildHandler(int, siginfo_t*, void*) {
  const int saved_errno = errno;
  // Only the display's own end, and only while the link stands: an end the
  // program asked for (EndDisplay) reaps the display itself.
  if (g_link.control.load() >= 0) {
    int status = 0;
    if (waitpid(g_link.pid, &status, WNOHANG) == g_link.pid && g_link.control.exchange(-1) >= 0) DisplayDied();
  }
  errno = saved_errno;
}

void EndingSignalHandler(int signal_number) {
  EndDisplay();
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered with its usual effect when the handler returns
}

void CrashSignalHandler(int signal_number, siginfo_t* info, void*) {
  EndDisplay();
  // Whoever handled the signal before (a sanitizer's report) gets it now.
  sigaction(signal_number, &g_link.previous[signal_number], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

void SuspendHandler(int) {
  const int saved_errno = errno;
  const int control = g_link.control.load();
  if (control >= 0 && write(control, &kCommandSuspend, 1) == 1) {
    char answer = 0;
    while (read(g_link.answer, &answer, 1) < 0 && errno == EINTR) {
    }
  }
  // Stop as SIGTSTP stops: the default action, unblocked here.
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  // Continued.
  pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
  signal(SIGTSTP, SuspendHandler);
  const int again = g_link.control.load();
  if (again >= 0) {
    [[maybe_unused]] ssize_t ignored = write(again, &kCommandResume, 1);
  }
  errno = saved_errno;
}

void InstallProgramHandlers() {
  // While one of them runs, a child's end waits: signals that come
  // together are all set up at once, the last (SIGCHLD) running first, and
  // the display's end that a hang-up brings (a closed window) must not be
  // taken for its death.
  sigset_t child_end;
  sigemptyset(&child_end);
  sigaddset(&child_end, SIGCHLD);
  struct sigaction action {};
  action.sa_mask = child_end;
  action.sa_handler = EndingSignalHandler;
  for (const int s : kEndingSignals) sigaction(s, &action, &g_link.previous[s]);
  action.sa_handler = SuspendHandler;
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, &g_link.previous[SIGTSTP]);
  struct sigaction crash {};
  crash.sa_mask = child_end;
  crash.sa_sigaction = CrashSignalHandler;
  crash.sa_flags = SA_SIGINFO;
  for (const int s : kCrashSignals) sigaction(s, &crash, &g_link.previous[s]);
  // And a child's end waits while an ending signal is on its way.
  struct sigaction child {};
  sigemptyset(&child.sa_mask);
  for (const int s : kEndingSignals) sigaddset(&child.sa_mask, s);
  child.sa_sigaction = ChildHandler;
  child.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &child, &g_link.previous[SIGCHLD]);
}

void RemoveProgramHandlers() {
  sigaction(SIGCHLD, &g_link.previous[SIGCHLD], nullptr);
  for (const int s : kEndingSignals) sigaction(s, &g_link.previous[s], nullptr);
  for (const int s : kCrashSignals) sigaction(s, &g_link.previous[s], nullptr);
  sigaction(SIGTSTP, &g_link.previous[SIGTSTP], nullptr);
}

class ProcessDisplayLink final : public DisplayLink {
 public:
  ~ProcessDisplayLink() override { Shutdown(); }
  void Shutdown() override {
    if (g_link.control.load() < 0) return;
    EndDisplay();
    RemoveProgramHandlers();
  }
};

void CloseAll(std::initializer_list<int> fds) {
  for (const int fd : fds) {
    if (fd >= 0) close(fd);
  }
}

// In the child between fork and exec (only async-signal-safe calls): puts
// `sources` at the descriptors 3 to 6 (dup2 keeps them across exec), lets
// no other descriptor above 2 pass the exec and executes `path`. On failure
// the errno goes into `report`, which closes on a successful exec.
[[noreturn]] void ExecDisplay(const char* path, char* const argv[], const int (&sources)[4], int report) {
  // Out of the way of the targets first: a source may sit on a target.
  int moved[4];
  for (int i = 0; i < 4; ++i) moved[i] = fcntl(sources[i], F_DUPFD_CLOEXEC, 16);
  const int moved_report = fcntl(report, F_DUPFD_CLOEXEC, 16);
  for (int i = 0; i < 4; ++i) dup2(moved[i], kControlFd + i);
  // Nothing else of the program's reaches the display.
  if (close_range(kMachineFd + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = kMachineFd + 1; fd < 1024; ++fd) {
      if (fd != moved_report) close(fd);
    }
  }
  execve(path, argv, environ);
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = write(moved_report, &error, sizeof(error));
  _exit(127);
}

// The pipes between the program and the display: [0] the read end, [1]
// the write end.
struct LinkPipes {
  int control[2] = {-1, -1};
  int answer[2] = {-1, -1};
  int captured[2] = {-1, -1};
  int report[2] = {-1, -1};  // the exec's failure, if any

  bool Open() {
    return pipe2(control, O_CLOEXEC) == 0 && pipe2(answer, O_CLOEXEC) == 0 && pipe2(captured, O_CLOEXEC) == 0 &&
           pipe2(report, O_CLOEXEC) == 0;
  }
  void CloseDisplayEnds() { CloseAll({control[0], answer[1], captured[0], report[1]}); }
  void CloseProgramEnds() { CloseAll({control[1], answer[0], captured[1], report[0]}); }
};

// Before a terminal display takes the terminal: its modes, and the bytes
// that undo what the display sets on it.
void PrepareTerminalRestore(TerminalRestore& restore) {
  restore.saved = tcgetattr(STDIN_FILENO, &restore.modes) == 0;
  const std::string leave = LeaveSequence(ProfileFromEnvironment());
  restore.leave_length = std::min(leave.size(), sizeof(restore.leave));
  std::memcpy(restore.leave, leave.data(), restore.leave_length);
}

// Starts the display program at `path` with the descriptors of
// display_link.h. Its pid, or -1 with `problem` saying why.
pid_t SpawnDisplay(const std::string& path, DisplayPlace place, machine::Machine& machine, LinkPipes& pipes,
                   std::string& problem) {
  std::string argv0 = kDisplayProgram;
  std::string argv1 = kWindowArgument;
  char* argv[] = {argv0.data(), place == DisplayPlace::Window ? argv1.data() : nullptr, nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int sources[4] = {pipes.control[0], pipes.answer[1], pipes.captured[0], machine.descriptor()};
    ExecDisplay(path.c_str(), argv, sources, pipes.report[1]);
  }
  pipes.CloseDisplayEnds();
  if (pid < 0) return -1;
  // The report pipe closes without a word when the exec succeeded.
  int exec_error = 0;
  ssize_t got = 0;
  while ((got = read(pipes.report[0], &exec_error, sizeof(exec_error))) < 0 && errno == EINTR) {
  }
  close(pipes.report[0]);
  pipes.report[0] = -1;
  if (got <= 0) return pid;
  waitpid(pid, nullptr, 0);
  problem = std::string(kDisplayProgram) + ": " + platform::ExecProblemText(exec_error);
  return -1;
}

// A window display answers once its window is open, or says why it could
// not open one and ends. The program waits for that: without the window
// the course would run where nobody sees it. False, the display ended,
// when no window came.
bool WindowOpened(pid_t pid, LinkPipes& pipes, std::string& problem) {
  std::string answer;
  char buffer[512];
  for (;;) {
    const ssize_t count = read(pipes.answer[0], buffer, answer.empty() ? 1 : sizeof(buffer));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(count));
    if (answer[0] == kAnswerWindowOpen) return true;
  }
  close(pipes.control[1]);
  pipes.control[1] = -1;
  waitpid(pid, nullptr, 0);
  const std::string reason = answer.size() > 1 && answer[0] == kAnswerWindowFailed ? answer.substr(1) : "";
  problem = "kein Fenster" + (reason.empty() ? std::string() : " (" + reason + ")");
  return false;
}

std::unique_ptr<DisplayLink> StartDisplay(machine::Machine& machine, const std::string& folder, DisplayPlace place,
                                          std::string& problem) {
  if (g_link.control.load() >= 0) return nullptr;  // one display per process
  const auto program = platform::ProgramInFolder(folder, kDisplayProgram);
  if (!program) {
    problem = std::string(kDisplayProgram) + " fehlt im Ordner " + folder + ".";
    return nullptr;
  }
  // Taken before the display changes the terminal's modes.
  TerminalRestore restore;
  if (place == DisplayPlace::Terminal) PrepareTerminalRestore(restore);
  LinkPipes pipes;
  const int saved_stdout = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const bool ready = pipes.Open() && saved_stdout >= 0 && saved_stderr >= 0;
  pid_t pid = ready ? SpawnDisplay(*program, place, machine, pipes, problem) : -1;
  if (pid > 0 && place == DisplayPlace::Window && !WindowOpened(pid, pipes, problem)) pid = -1;
  if (pid < 0) {
    if (!ready) pipes.CloseDisplayEnds();
    pipes.CloseProgramEnds();
    CloseAll({saved_stdout, saved_stderr});
    return nullptr;
  }
  // From now on the program's output goes to the display, which keeps it.
  dup2(pipes.captured[1], STDOUT_FILENO);
  dup2(pipes.captured[1], STDERR_FILENO);
  close(pipes.captured[1]);
  g_link.answer = pipes.answer[0];
  g_link.pid = pid;
  g_link.saved_stdout = saved_stdout;
  g_link.saved_stderr = saved_stderr;
  g_link.on_terminal = place == DisplayPlace::Terminal;
  g_link.terminal = restore;
  g_link.control = pipes.control[1];
  InstallProgramHandlers();
  // A display that died before the handler stood.
  if (waitpid(pid, nullptr, WNOHANG) == pid && g_link.control.exchange(-1) >= 0) DisplayDied();
  return std::make_unique<ProcessDisplayLink>();
}

}  // namespace

bool LendTerminal(const std::function<void(int in_fd, int out_fd, int err_fd)>& use) {
  const int control = g_link.control.load();
  if (control < 0 || !g_link.on_terminal) return false;
  if (write(control, &kCommandSuspend, 1) != 1) return false;
  char answer = 0;
  while (read(g_link.answer, &answer, 1) < 0 && errno == EINTR) {
  }
  use(STDIN_FILENO, g_link.saved_stdout, g_link.saved_stderr);
  [[maybe_unused]] ssize_t ignored = write(control, &kCommandResume, 1);
  return true;
}

std::unique_ptr<DisplayLink> StartTerminalDisplay(machine::Machine& machine, const std::string& folder,
                                                  std::string& problem) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  return StartDisplay(machine, folder, DisplayPlace::Terminal, problem);
}

std::unique_ptr<DisplayLink> StartWindowDisplay(machine::Machine& machine, const std::string& folder,
                                                std::string& problem) {
  return StartDisplay(machine, folder, DisplayPlace::Window, problem);
}

}  // namespace tavolin::frontend
