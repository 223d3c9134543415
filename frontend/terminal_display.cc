// The terminal display: the machine's screen on the terminal the course was
// started from, and that terminal's keys in the machine's keyboard.
//
// The display runs as a process of its own, forked from the program that
// created the machine before that program does anything else. Reasons:
//   - The terminal must come back as it was found on every way out. A
//     separate process sees its parent end by the end of a pipe, whatever
//     the cause (a crash, SIGKILL, an uncaught exception), and gives the
//     terminal back then; a thread dies with the program.
//   - Whatever the program writes to its standard output or error (a
//     sanitizer report, a message from the C++ runtime) would garble the
//     screen and vanish with the alternate screen. The program's output goes
//     into a pipe instead; the display keeps it and writes it to the terminal
//     after giving the terminal back.
//   - Nothing in the display can make a program wait: it only takes the
//     machine's lock to copy the screen and to add keys, from two threads of
//     its own, so even a program stopped while holding the lock never stops
//     the display from giving the terminal back.
//   - The program keeps starting children with posix_spawn; the display's
//     threads and signal handling live in another process and cannot get in
//     the way of that.
//
// Signals. The display takes the terminal out of canonical mode and echo;
// Ctrl+C and Ctrl+\ are keys of the PC (Ctrl+C ends a program that reads
// its screen row, Ctrl+\ is the Break key), so the terminal's interrupt and
// quit characters are switched off. The suspend character stays: Ctrl+Z
// stops the course as it stops any terminal program. The program catches
// SIGTSTP, has the display give the terminal back and waits for that before
// it stops; on SIGCONT the display takes the terminal again and redraws
// everything. SIGTERM, SIGHUP, SIGINT and SIGQUIT to the program, and its
// crashes, first end the display (so that the terminal is back before the
// shell's prompt) and then take their usual course. The display itself
// takes its signals through a signalfd, in its one loop that also draws, so a
// signal never cuts a frame in half; only its own crash is handled in a
// signal handler, writing the leave sequence that was prepared beforehand.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/display.h"
#include "frontend/key_decoder.h"
#include "frontend/terminal_capabilities.h"
#include "frontend/terminal_frame.h"
#include "machine/bell.h"
#include "machine/keyboard_buffer.h"
#include "machine/video_changes.h"
#include "platform/posix.h"

namespace tavolin::frontend {
namespace {

// A lone Esc is known as such when nothing follows it for this long.
constexpr int kLoneEscMs = 30;
// The shortest time between two frames (60 frames a second).
constexpr long kFrameIntervalNs = 1000000000L / 60;
// Captured program output kept for the end of the run.
constexpr std::size_t kKeptOutputBytes = 1 << 16;

// Commands from the program to the display, one byte each, on the control
// pipe. The end of the pipe means: give the terminal back and end.
constexpr char kCommandSuspend = 'S';  // give the terminal back, answer on the answer pipe
constexpr char kCommandResume = 'C';   // take it again when in the foreground

long NowNs() { return static_cast<long>(platform::MonotonicNs()); }

bool WriteAll(int fd, std::string_view bytes) { return platform::WriteAll(fd, bytes); }

// The terminal's mode while the course runs: bytes as they come, no echo, no
// output processing, no flow control, no signal keys but the suspend key.
struct termios RawMode(const struct termios& original) {
  struct termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  return raw;
}

// --- the display process ------------------------------------------------------

// What the display's crash handler writes: prepared before the terminal is
// taken, so that the handler only calls write and tcsetattr.
struct CrashRestore {
  int tty = -1;
  struct termios original {};
  char leave[512];
  std::size_t leave_length = 0;
  std::atomic<bool> terminal_taken{false};
};
CrashRestore g_crash_restore;

void DisplayCrashHandler(int signal_number, siginfo_t* info, void*) {
  if (g_crash_restore.terminal_taken.exchange(false)) {
    [[maybe_unused]] ssize_t ignored =
        write(g_crash_restore.tty, g_crash_restore.leave, g_crash_restore.leave_length);
    tcsetattr(g_crash_restore.tty, TCSANOW, &g_crash_restore.original);
  }
  signal(signal_number, SIG_DFL);
  // A fault happens again when the handler returns; a raised signal is
  // raised again.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
}

class DisplayProcess {
 public:
  DisplayProcess(machine::Machine& machine, int tty_in, int tty_out, int control, int answer, int captured,
                 const struct termios& original)
      : machine_(machine),
        tty_in_(tty_in),
        tty_out_(tty_out),
        control_(control),
        answer_(answer),
        captured_(captured),
        original_(original),
        profile_(ProfileFromEnvironment()),
        renderer_(profile_) {}

  [[noreturn]] void Run();

 private:
  void StartThreads();
  void WatchScreen();
  void WatchBell();
  void FeedKeys();
  void PrepareLeaveSequence();
  void TakeTerminal();
  void GiveTerminalBack();
  void ReadTerminalSize();
  void Draw();
  void TakeKeys(const std::vector<KeyEvent>& events);
  [[noreturn]] void Finish(int pass_on_signal);
  void HandleSignal(int signal_number);
  void ReadCaptured();

  machine::Machine& machine_;
  const int tty_in_;
  const int tty_out_;
  const int control_;
  const int answer_;
  int captured_;
  const struct termios original_;
  const TerminalProfile profile_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  int signal_fd_ = -1;
  int screen_event_ = -1;

  // The latest copy of the screen, handed over by the watching thread.
  std::mutex screen_mutex_;
  machine::TextPage latest_{};
  machine::TextPage screen_{};
  std::uint32_t latest_rings_ = 0;

  // Keys on their way into the machine.
  std::mutex keys_mutex_;
  std::condition_variable keys_ready_;
  std::deque<KeyEvent> keys_;

  bool taken_ = false;
  bool suspended_ = false;
  bool redraw_due_ = true;
  long last_frame_ns_ = 0;
  long last_input_ns_ = 0;
  bool picture_blinks_ = false;
  BlinkPhase blink_phase_ = BlinkPhase::On;
  long next_blink_ns_ = 0;
  std::uint32_t bells_sounded_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  bool resize_asked_ = false;
  int original_rows_ = 0;
  int original_columns_ = 0;
  std::string captured_output_;
};

void DisplayProcess::StartThreads() {
  std::thread([this] { WatchScreen(); }).detach();
  std::thread([this] { FeedKeys(); }).detach();
  std::thread([this] { WatchBell(); }).detach();
}

void DisplayProcess::WatchScreen() {
  for (;;) {
    const std::uint32_t seen = machine_.Generation(machine::WakeWord::Video);
    machine::TextPage copy;
    {
      machine::Machine::Lock m(machine_);
      machine::TakeVideoChanges(m);
      copy = machine::TextMemory(m).Page();
    }
    {
      std::lock_guard<std::mutex> guard(screen_mutex_);
      latest_ = copy;
    }
    eventfd_write(screen_event_, 1);
    machine_.WaitForChange(machine::WakeWord::Video, seen, INT_MAX);
  }
}

void DisplayProcess::WatchBell() {
  for (;;) {
    const std::uint32_t seen = machine_.Generation(machine::WakeWord::Sound);
    std::uint32_t rings = 0;
    {
      machine::Machine::Lock m(machine_);
      rings = machine::Bell(m).Rings();
    }
    {
      std::lock_guard<std::mutex> guard(screen_mutex_);
      latest_rings_ = rings;
    }
    eventfd_write(screen_event_, 1);
    machine_.WaitForChange(machine::WakeWord::Sound, seen, INT_MAX);
  }
}

void DisplayProcess::FeedKeys() {
  for (;;) {
    KeyEvent event;
    {
      std::unique_lock<std::mutex> lock(keys_mutex_);
      keys_ready_.wait(lock, [&] { return !keys_.empty(); });
      event = keys_.front();
    }
    const std::uint32_t seen = machine_.Generation(machine::WakeWord::Keyboard);
    bool taken = true;
    {
      machine::Machine::Lock m(machine_);
      machine::KeyboardBuffer keyboard(m);
      if (event.kind == KeyEvent::Kind::Break) {
        keyboard.RequestBreak();
      } else {
        taken = keyboard.Push(event.word);
      }
    }
    if (!taken) {
      // The keyboard buffer is full (a long paste): wait until a program
      // takes a key.
      machine_.WaitForChange(machine::WakeWord::Keyboard, seen, 100);
      continue;
    }
    std::lock_guard<std::mutex> guard(keys_mutex_);
    keys_.pop_front();
  }
}

void DisplayProcess::TakeKeys(const std::vector<KeyEvent>& events) {
  if (events.empty()) return;
  {
    std::lock_guard<std::mutex> guard(keys_mutex_);
    keys_.insert(keys_.end(), events.begin(), events.end());
  }
  keys_ready_.notify_one();
}

void DisplayProcess::PrepareLeaveSequence() {
  std::string leave = LeaveSequence(profile_);
  if (resize_asked_) {
    leave += "\x1b[8;" + std::to_string(original_rows_) + ";" + std::to_string(original_columns_) + "t";
  }
  leave.resize(std::min(leave.size(), sizeof(g_crash_restore.leave)));
  g_crash_restore.terminal_taken = false;
  std::memcpy(g_crash_restore.leave, leave.data(), leave.size());
  g_crash_restore.leave_length = leave.size();
  g_crash_restore.terminal_taken = taken_;
}

void DisplayProcess::ReadTerminalSize() {
  struct winsize size {};
  if (ioctl(tty_out_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    size.ws_row = machine::kTextRows;
    size.ws_col = machine::kTextColumns;
  }
  rows_ = size.ws_row;
  columns_ = size.ws_col;
  renderer_.Resize(rows_, columns_);
  redraw_due_ = true;
}

void DisplayProcess::TakeTerminal() {
  const struct termios raw = RawMode(original_);
  tcsetattr(tty_in_, TCSANOW, &raw);
  std::string enter = EnterSequence(profile_);
  ReadTerminalSize();
  if ((rows_ < kLeastRows || columns_ < kLeastColumns) && !resize_asked_) {
    // Too small: ask for 80 x 25 (xterm's window operation). Terminals that
    // do it send SIGWINCH; the others get the notice.
    resize_asked_ = true;
    original_rows_ = rows_;
    original_columns_ = columns_;
    enter += "\x1b[8;" + std::to_string(machine::kTextRows) + ";" + std::to_string(machine::kTextColumns) + "t";
  }
  taken_ = true;
  PrepareLeaveSequence();
  WriteAll(tty_out_, enter);
  renderer_.Invalidate();
  redraw_due_ = true;
}

void DisplayProcess::GiveTerminalBack() {
  if (!taken_) return;
  g_crash_restore.terminal_taken = false;
  taken_ = false;
  WriteAll(tty_out_, std::string_view(g_crash_restore.leave, g_crash_restore.leave_length));
  tcsetattr(tty_in_, TCSADRAIN, &original_);
}

void DisplayProcess::Draw() {
  {
    std::lock_guard<std::mutex> guard(screen_mutex_);
    screen_ = latest_;
  }
  std::uint32_t rings = 0;
  {
    std::lock_guard<std::mutex> guard(screen_mutex_);
    rings = latest_rings_;
  }
  Picture picture;
  if (rows_ < kLeastRows || columns_ < kLeastColumns) {
    picture = ComposeSizeNotice(rows_, columns_);
  } else {
    // Graphics pages get their own composer here once the machine has them.
    picture = ComposeTextPage(screen_, blink_phase_, rows_);
  }
  std::string frame;
  renderer_.Render(picture, frame);
  if (rings != bells_sounded_) {
    frame += '\a';
    bells_sounded_ = rings;
  }
  if (!picture.blinking) blink_phase_ = BlinkPhase::On;
  if (picture.blinking && !picture_blinks_) next_blink_ns_ = NowNs() + kBlinkHalfPeriodMs * 1000000L;
  picture_blinks_ = picture.blinking;
  if (!frame.empty() && !WriteAll(tty_out_, frame)) Finish(0);  // the terminal is gone
  last_frame_ns_ = NowNs();
  redraw_due_ = false;
}

void DisplayProcess::ReadCaptured() {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(captured_, buffer, sizeof(buffer));
    if (count > 0) {
      captured_output_.append(buffer, static_cast<std::size_t>(count));
      if (captured_output_.size() > kKeptOutputBytes) {
        captured_output_.erase(0, captured_output_.size() - kKeptOutputBytes);
      }
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) {
      close(captured_);
      captured_ = -1;
    }
    return;
  }
}

void DisplayProcess::Finish(int pass_on_signal) {
  GiveTerminalBack();
  if (captured_ >= 0) ReadCaptured();
  if (!captured_output_.empty()) WriteAll(tty_out_, captured_output_);
  if (pass_on_signal != 0) kill(getppid(), pass_on_signal);
  _exit(0);
}

void DisplayProcess::HandleSignal(int signal_number) {
  switch (signal_number) {
    case SIGTSTP:
      // From the terminal's suspend key, together with the program.
      GiveTerminalBack();
      suspended_ = true;
      return;
    case SIGCONT:
      if (suspended_ && tcgetpgrp(tty_in_) == getpgrp()) {
        suspended_ = false;
        TakeTerminal();
      }
      return;
    case SIGWINCH:
      if (taken_) ReadTerminalSize();
      return;
    default:
      // The display itself was told to end: the course ends with it.
      Finish(signal_number);
  }
}

void DisplayProcess::Run() {
  // Signals come through the signalfd, in this loop; the threads started
  // below inherit the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGTSTP, SIGCONT, SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    sigaddset(&signals, s);
  }
  sigset_t blocked = signals;
  // Writing to and setting the terminal from the background must not stop
  // the display while it gives the terminal back; a broken pipe is an error.
  for (const int s : {SIGTTOU, SIGTTIN, SIGPIPE}) sigaddset(&blocked, s);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  signal_fd_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  screen_event_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

  struct sigaction crash {};
  crash.sa_sigaction = DisplayCrashHandler;
  crash.sa_flags = SA_SIGINFO;
  sigemptyset(&crash.sa_mask);
  for (const int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(s, &crash, nullptr);
  g_crash_restore.tty = tty_out_;
  g_crash_restore.original = original_;

  // The program keeps its end of the pipe open until it has seen the
  // display end: read only what is there.
  fcntl(captured_, F_SETFL, O_NONBLOCK);
  TakeTerminal();
  StartThreads();

  for (;;) {
    const long now = NowNs();
    long wait_ns = -1;
    const auto wake_by = [&](long deadline) {
      const long remaining = std::max(0L, deadline - now);
      if (wait_ns < 0 || remaining < wait_ns) wait_ns = remaining;
    };
    if (decoder_.WaitingForMore()) wake_by(last_input_ns_ + kLoneEscMs * 1000000L);
    if (!suspended_) {
      if (redraw_due_) wake_by(last_frame_ns_ + kFrameIntervalNs);
      if (picture_blinks_) wake_by(next_blink_ns_);
    }
    // Only while something is due does the loop wake by itself.
    const int timeout_ms = wait_ns < 0 ? -1 : static_cast<int>((wait_ns + 999999) / 1000000);

    struct pollfd fds[5] = {
        {control_, POLLIN, 0},
        {signal_fd_, POLLIN, 0},
        {screen_event_, POLLIN, 0},
        {suspended_ ? -1 : tty_in_, POLLIN, 0},
        {captured_, POLLIN, 0},
    };
    const int ready = poll(fds, 5, timeout_ms);
    if (ready < 0 && errno != EINTR) Finish(0);

    if (fds[0].revents != 0) {
      char command = 0;
      const ssize_t count = read(control_, &command, 1);
      if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) Finish(0);
      if (count == 1 && command == kCommandSuspend) {
        GiveTerminalBack();
        suspended_ = true;
        [[maybe_unused]] ssize_t ignored = write(answer_, "s", 1);
      } else if (count == 1 && command == kCommandResume) {
        if (suspended_ && tcgetpgrp(tty_in_) == getpgrp()) {
          suspended_ = false;
          TakeTerminal();
        }
      }
    }
    if (fds[1].revents != 0) {
      struct signalfd_siginfo info {};
      while (read(signal_fd_, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
        HandleSignal(static_cast<int>(info.ssi_signo));
      }
    }
    if (fds[2].revents != 0) {
      eventfd_t count = 0;
      eventfd_read(screen_event_, &count);
      redraw_due_ = true;
    }
    if (fds[3].revents != 0) {
      char buffer[4096];
      const ssize_t count = read(tty_in_, buffer, sizeof(buffer));
      if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
        Finish(0);  // the terminal hung up
      }
      if (count > 0) {
        std::vector<KeyEvent> events;
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(count)), events);
        TakeKeys(events);
        last_input_ns_ = NowNs();
      }
    }
    if (fds[4].revents != 0) ReadCaptured();

    const long after = NowNs();
    if (decoder_.WaitingForMore() && after - last_input_ns_ >= kLoneEscMs * 1000000L) {
      std::vector<KeyEvent> events;
      decoder_.Timeout(events);
      TakeKeys(events);
    }
    if (suspended_) continue;
    if (picture_blinks_ && after >= next_blink_ns_) {
      blink_phase_ = blink_phase_ == BlinkPhase::On ? BlinkPhase::Off : BlinkPhase::On;
      next_blink_ns_ = after + kBlinkHalfPeriodMs * 1000000L;
      redraw_due_ = true;
      Draw();
    } else if (redraw_due_ && after - last_frame_ns_ >= kFrameIntervalNs) {
      Draw();
    }
  }
}

// --- the program's side ---------------------------------------------------------

// What the program's signal handlers need; set once the display runs.
struct DisplayLink {
  std::atomic<int> control{-1};
  int answer = -1;
  pid_t pid = -1;
  int saved_stdout = -1;
  int saved_stderr = -1;
  struct sigaction previous[32] {};
};
DisplayLink g_link;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Ends the display and waits until it has given the terminal back; then the
// program's output goes to the terminal again. Safe in a signal handler.
void EndDisplay() {
  const int control = g_link.control.exchange(-1);
  if (control < 0) return;
  close(control);
  int status = 0;
  while (waitpid(g_link.pid, &status, 0) < 0 && errno == EINTR) {
  }
  dup2(g_link.saved_stdout, STDOUT_FILENO);
  dup2(g_link.saved_stderr, STDERR_FILENO);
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
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = EndingSignalHandler;
  for (const int s : kEndingSignals) sigaction(s, &action, &g_link.previous[s]);
  action.sa_handler = SuspendHandler;
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, &g_link.previous[SIGTSTP]);
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = CrashSignalHandler;
  crash.sa_flags = SA_SIGINFO;
  for (const int s : kCrashSignals) sigaction(s, &crash, &g_link.previous[s]);
}

void RemoveProgramHandlers() {
  for (const int s : kEndingSignals) sigaction(s, &g_link.previous[s], nullptr);
  for (const int s : kCrashSignals) sigaction(s, &g_link.previous[s], nullptr);
  sigaction(SIGTSTP, &g_link.previous[SIGTSTP], nullptr);
}

class TerminalDisplay final : public Display {
 public:
  ~TerminalDisplay() override { Shutdown(); }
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

}  // namespace

std::unique_ptr<Display> OpenTerminalDisplay(machine::Machine& machine) {
  if (g_link.control.load() >= 0) return nullptr;  // one display per process
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  struct termios original {};
  if (tcgetattr(STDIN_FILENO, &original) != 0) return nullptr;

  int control[2] = {-1, -1};
  int answer[2] = {-1, -1};
  int captured[2] = {-1, -1};
  if (pipe2(control, O_CLOEXEC) != 0 || pipe2(answer, O_CLOEXEC) != 0 ||
      pipe2(captured, O_CLOEXEC) != 0) {
    CloseAll({control[0], control[1], answer[0], answer[1], captured[0], captured[1]});
    return nullptr;
  }
  const int tty_in = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  const int tty_out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int saved_stdout = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const pid_t pid = tty_in < 0 || tty_out < 0 || saved_stdout < 0 || saved_stderr < 0 ? -1 : fork();
  if (pid < 0) {
    CloseAll({control[0], control[1], answer[0], answer[1], captured[0], captured[1], tty_in,
              tty_out, saved_stdout, saved_stderr});
    return nullptr;
  }
  if (pid == 0) {
    CloseAll({control[1], answer[0], captured[1], saved_stdout, saved_stderr});
    DisplayProcess display(machine, tty_in, tty_out, control[0], answer[1], captured[0], original);
    display.Run();
  }
  CloseAll({control[0], answer[1], captured[0], tty_in, tty_out});
  dup2(captured[1], STDOUT_FILENO);
  dup2(captured[1], STDERR_FILENO);
  close(captured[1]);
  g_link.answer = answer[0];
  g_link.pid = pid;
  g_link.saved_stdout = saved_stdout;
  g_link.saved_stderr = saved_stderr;
  g_link.control = control[1];
  InstallProgramHandlers();
  return std::make_unique<TerminalDisplay>();
}

}  // namespace tavolin::frontend
