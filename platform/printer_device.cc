#include "platform/printer_device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/posix.h"

namespace tavolin::platform {
namespace {

constexpr const char* kSpoolerName = "lp";

// A printer or pipe whose reader has gone away must end the job, not the
// program: SIGPIPE is ignored while the job writes, and EPIPE ends the job.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~BrokenPipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// Writes all of `bytes` to the non-blocking `fd` by `deadline_ms` at the
// latest, a broken pipe being an error and not the end of the program.
bool WriteWithin(int fd, std::string_view bytes, long long deadline_ms) {
  BrokenPipeIgnored broken_pipe_ignored;
  return WriteAll(fd, bytes, deadline_ms);
}

// Starts `program` with `argv`, its standard input the read end of `pipe_read`,
// standard output and error /dev/null, no other descriptor inherited, and
// not as our child: an intermediate process starts it and ends at once, so
// the spooler is never waited for and leaves no zombie behind. The spooler
// runs in a session of its own, away from the course's terminal: closing the
// terminal or a Ctrl+C there does not cut a job short, and the spooler can
// never read from or stop the terminal the course runs on.
bool StartDetached(const std::string& program, char* const argv[], int pipe_read) {
  // Worked out before fork: the children below make only system calls.
  struct rlimit descriptors {};
  int descriptor_limit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
    descriptor_limit = static_cast<int>(std::min<rlim_t>(descriptors.rlim_cur, 1 << 20));
  }
  const pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    if (fork() == 0) {
      setsid();
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGPIPE, SIG_DFL);
      if (pipe_read == STDIN_FILENO) {
        fcntl(STDIN_FILENO, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
      } else {
        dup2(pipe_read, STDIN_FILENO);
      }
      const int null_fd = open("/dev/null", O_WRONLY);
      if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
      }
      // The shared machine segment and whatever else the course holds open
      // is none of the spooler's business. Kernels without close_range get
      // the descriptors closed one by one.
      if (close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < descriptor_limit; ++fd) close(fd);
      }
      execv(program.c_str(), argv);
      _exit(127);
    }
    _exit(0);
  }
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void HandToSpooler(const std::string& text) {
  const std::string program = FindSpoolerProgram();
  if (program.empty()) return;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  // lp -s: no "request id is ..." line.
  std::string name = kSpoolerName;
  std::string silent = "-s";
  char* const argv[] = {name.data(), silent.data(), nullptr};
  const bool started = StartDetached(program, argv, pipe_fds[0]);
  close(pipe_fds[0]);
  if (started) {
    fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
    WriteWithin(pipe_fds[1], text, MonotonicMs() + kPrinterPatienceMs);
  }
  close(pipe_fds[1]);
}

}  // namespace

std::string FindSpoolerProgram() {
  const char* path = std::getenv("PATH");
  return FindOnSearchPath(kSpoolerName, path != nullptr ? path : "").value_or(std::string());
}

PrintJob::PrintJob(SpoolerText spooler_text) : spooler_text_(spooler_text) {
  const char* setting = std::getenv(kPrinterVariable);
  if (setting != nullptr && *setting != '\0') {
    destination_ = Destination::Device;
    device_path_ = setting;
  } else {
    destination_ = Destination::Spooler;
  }
}

PrintJob::~PrintJob() { Finish(); }

void PrintJob::WriteLine(std::string_view cp437_text) {
  if (finished_ || failed_) return;
  if (destination_ == Destination::Spooler) {
    spool_text_ += spooler_text_(cp437_text);
    spool_text_ += '\n';
    return;
  }
  std::string bytes(cp437_text);
  bytes += "\r\n";
  WriteToDevice(bytes);
}

void PrintJob::OpenDevice() {
  deadline_ms_ = MonotonicMs() + kPrinterPatienceMs;
  // Non-blocking: a device that is not ready (a FIFO nobody reads, a port
  // without a printer) must not stop the program in open() or write().
  device_fd_ = open(device_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0644);
  if (device_fd_ < 0) failed_ = true;
}

void PrintJob::WriteToDevice(std::string_view bytes) {
  if (device_fd_ < 0) OpenDevice();
  if (failed_) return;
  if (!WriteWithin(device_fd_, bytes, deadline_ms_)) failed_ = true;
}

void PrintJob::Finish() {
  if (finished_) return;
  finished_ = true;
  if (destination_ == Destination::Device) {
    if (device_fd_ >= 0) close(device_fd_);
    device_fd_ = -1;
    return;
  }
  if (!spool_text_.empty()) HandToSpooler(spool_text_);
  spool_text_.clear();
}

}  // namespace tavolin::platform
