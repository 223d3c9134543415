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

#include <sys/syscall.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/posix.h"
#include "platform/process.h"

namespace tavolin::platform {
namespace {

constexpr const char* kSpoolerName = "lp";

// Writes all of `bytes` to the non-blocking `fd` by `deadline_ms` at the
// latest. A printer or pipe whose reader has gone away must end the job,
// not the program: SIGPIPE is ignored while the job writes, and EPIPE ends
// the job. So is SIGXFSZ, for a file that may grow no larger (the file size
// limit): EFBIG ends the job.
bool WriteWithin(int fd, std::string_view bytes, long long deadline_ms) {
  const SignalsIgnored write_signals_ignored({SIGPIPE, SIGXFSZ});
  return WriteAll(fd, bytes, deadline_ms);
}

// Why a device could not be opened or written, in the user's words: what
// only a printer does, else what any file does.
std::string DeviceProblem(int error) {
  switch (error) {
    case ENXIO:
      return "niemand nimmt die Daten an (das Gerät ist nicht bereit)";
    case EPIPE:
      return "der Drucker hat die Verbindung abgebrochen";
    case ETIMEDOUT:
    case EAGAIN:
      return "der Drucker hat die Daten nicht innerhalb von 1,5 Sekunden angenommen";
    default:
      return FileProblemText(error);
  }
}

struct Spooler {
  pid_t pid = -1;
  int job_fd = -1;       // its standard input
  int messages_fd = -1;  // its standard error
};

// Starts `program` with `argv`: standard input the job pipe, standard output
// /dev/null, standard error the message pipe, no other descriptor inherited,
// in a session (and process group) of its own, away from the course's
// terminal: closing the terminal or a Ctrl+C there does not cut a job short,
// and the spooler can never read from or stop the terminal the course runs
// on.
std::optional<Spooler> StartSpooler(const std::string& program, char* const argv[]) {
  // Worked out before fork: the child below makes only system calls.
  struct rlimit descriptors {};
  int descriptor_limit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
    descriptor_limit = static_cast<int>(std::min<rlim_t>(descriptors.rlim_cur, 1 << 20));
  }
  int job[2];
  int messages[2];
  if (pipe2(job, O_CLOEXEC) != 0) return std::nullopt;
  if (pipe2(messages, O_CLOEXEC) != 0) {
    close(job[0]);
    close(job[1]);
    return std::nullopt;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    dup2(job[0], STDIN_FILENO);
    dup2(messages[1], STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    // The shared machine segment and whatever else the course holds open
    // is none of the spooler's business. Kernels without close_range get
    // the descriptors closed one by one.
    if (close_range(3, ~0U, 0) != 0) {
      for (int fd = 3; fd < descriptor_limit; ++fd) close(fd);
    }
    execv(program.c_str(), argv);
    _exit(127);
  }
  close(job[0]);
  close(messages[1]);
  if (pid < 0) {
    close(job[1]);
    close(messages[0]);
    return std::nullopt;
  }
  fcntl(job[1], F_SETFL, O_NONBLOCK);
  fcntl(messages[0], F_SETFL, O_NONBLOCK);
  return Spooler{pid, job[1], messages[0]};
}

// Waits for the child `pid` to end by `deadline_ms`; its wait status, or
// nothing when it still runs then.
std::optional<int> WaitUntil(pid_t pid, long long deadline_ms) {
  const int pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (pid_fd >= 0) close(pid_fd);
      return status;
    }
    if (done < 0 && errno != EINTR) break;
    const long long left_ms = deadline_ms - MonotonicMs();
    if (left_ms <= 0) break;
    if (pid_fd >= 0) {
      struct pollfd poller {pid_fd, POLLIN, 0};
      poll(&poller, 1, static_cast<int>(left_ms));
    } else {
      SleepMilliseconds(static_cast<int>(std::min<long long>(left_ms, 10)));  // kernels before pidfd
    }
  }
  if (pid_fd >= 0) close(pid_fd);
  return std::nullopt;
}

// The first line the spooler wrote to its standard error, if any.
std::string FirstMessageLine(int fd) {
  std::string text;
  char buffer[512];
  ssize_t count;
  while (text.size() < 4096 && (count = read(fd, buffer, sizeof(buffer))) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  const auto end = text.find_first_of("\r\n", start);
  std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (line.size() > 160) line.resize(160);
  return line;
}

// Hands the job to the spooler and waits, kPrinterPatienceMs at most, until
// it has ended; why it did not print, or nothing.
std::string HandToSpooler(const std::string& text) {
  const std::string program = FindSpoolerProgram();
  if (program.empty()) return "kein Druckdienst: das Programm lp ist im Suchpfad (PATH) nicht zu finden";
  // lp -s: no "request id is ..." line.
  std::string name = kSpoolerName;
  std::string silent = "-s";
  char* const argv[] = {name.data(), silent.data(), nullptr};
  const auto spooler = StartSpooler(program, argv);
  if (!spooler) return "lp konnte nicht gestartet werden";
  const long long deadline_ms = MonotonicMs() + kPrinterPatienceMs;
  WriteWithin(spooler->job_fd, text, deadline_ms);
  close(spooler->job_fd);
  const std::optional<int> status = WaitUntil(spooler->pid, deadline_ms);
  std::string problem;
  if (!status) {
    // Its whole process group: what a stuck lp started ends with it.
    kill(-spooler->pid, SIGKILL);
    kill(spooler->pid, SIGKILL);
    while (waitpid(spooler->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    problem = "lp hat nicht innerhalb von 1,5 Sekunden geendet und wurde abgebrochen";
  } else if (WIFEXITED(*status) && WEXITSTATUS(*status) == 127) {
    problem = "lp konnte nicht gestartet werden";
  } else if (WIFEXITED(*status) && WEXITSTATUS(*status) != 0) {
    const std::string message = FirstMessageLine(spooler->messages_fd);
    problem = message.empty() ? "lp endete mit dem Status " + std::to_string(WEXITSTATUS(*status))
                              : "lp meldet: " + message;
  } else if (WIFSIGNALED(*status)) {
    problem = "lp wurde durch das Signal " + std::to_string(WTERMSIG(*status)) + " beendet";
  }
  close(spooler->messages_fd);
  return problem;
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
  std::string bytes(cp437_text);
  bytes += "\r\n";
  Write(bytes);
}

void PrintJob::Write(std::string_view cp437_bytes) {
  if (finished_ || failed_) return;
  if (destination_ == Destination::Spooler) {
    spool_text_ += cp437_bytes;
    return;
  }
  WriteToDevice(cp437_bytes);
}

std::string PrintJob::SpoolerDocument() const {
  std::string document;
  std::size_t start = 0;
  while (start < spool_text_.size()) {
    std::size_t end = spool_text_.find_first_of("\r\n", start);
    const bool ended = end != std::string::npos;
    if (!ended) end = spool_text_.size();
    document += spooler_text_(std::string_view(spool_text_).substr(start, end - start));
    document += '\n';
    start = end;
    if (ended && spool_text_[start] == '\r') ++start;
    if (ended && start < spool_text_.size() && spool_text_[start] == '\n') ++start;
  }
  return document;
}

void PrintJob::DeviceFailed(int error) {
  failed_ = true;
  if (!problem_.empty()) return;
  problem_ = kPrinterVariable + ("=" + device_path_) + ": " + DeviceProblem(error);
  if (file_before_ == FileBefore::NotAFile) return;
  problem_ += RestoreFile();
}

std::string PrintJob::RestoreFile() {
  // A file cut off in the middle of a certificate is no use to anyone: the
  // job's part goes again, and the file is as it was before the job.
  if (file_before_ == FileBefore::Absent) {
    if (unlink(device_path_.c_str()) == 0) return "; die angefangene Datei wurde wieder entfernt";
  } else if (ftruncate(device_fd_, length_before_) == 0) {
    return "; die Datei ist wieder wie vorher";
  }
  return "; die Datei enthält einen Teil des Drucks (" + FileProblemText(errno) + ")";
}

void PrintJob::OpenDevice() {
  deadline_ms_ = MonotonicMs() + kPrinterPatienceMs;
  // Non-blocking: a device that is not ready (a FIFO nobody reads, a port
  // without a printer) must not stop the program in open() or write(). A
  // file that is not there is created, and known to be this job's own.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  file_before_ = FileBefore::Present;
  device_fd_ = open(device_path_.c_str(), kFlags);
  if (device_fd_ < 0 && errno == ENOENT) {
    device_fd_ = open(device_path_.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    file_before_ = FileBefore::Absent;
    if (device_fd_ < 0 && errno == EEXIST) {
      // A link to a file not there yet: created through the link, cut back
      // to nothing on a failure.
      device_fd_ = open(device_path_.c_str(), kFlags | O_CREAT, 0644);
      file_before_ = FileBefore::Present;
    }
  }
  if (device_fd_ < 0) {
    file_before_ = FileBefore::NotAFile;
    DeviceFailed(errno);
    return;
  }
  struct stat status {};
  if (fstat(device_fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    file_before_ = FileBefore::NotAFile;
    return;
  }
  length_before_ = status.st_size;
}

void PrintJob::WriteToDevice(std::string_view bytes) {
  if (device_fd_ < 0) OpenDevice();
  if (failed_) return;
  if (!WriteWithin(device_fd_, bytes, deadline_ms_)) DeviceFailed(errno);
}

void PrintJob::Finish() {
  if (finished_) return;
  finished_ = true;
  if (destination_ == Destination::Device) {
    if (device_fd_ >= 0) close(device_fd_);
    device_fd_ = -1;
    return;
  }
  if (!spool_text_.empty()) problem_ = HandToSpooler(SpoolerDocument());
  spool_text_.clear();
}

}  // namespace tavolin::platform
