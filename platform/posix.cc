/*
 * Wraps system calls so that callers get either a finished result or a reason, as errno or as a
 * German phrase. Reading turns errno into text at once, while writing leaves errno set for the
 * caller to translate. A write deadline is a point on the monotonic clock, so one deadline can
 * span several writes. The program search splits the path into absolute folders and takes the
 * first one that holds a fitting file. Apart from signal dispositions, which belong to the whole
 * process, no state is kept between calls.
 */
#include "platform/posix.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace tavolin::platform {

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit_bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = FileReadProblemText(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0) {
      if (errno == EINTR) continue;
      // The text is made before close, which may itself change errno.
      error = FileReadProblemText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each chunk, so an endless pipe is stopped at most one buffer past the limit.
    // With a limit of 100, 100 bytes pass and 101 are refused.
    if (bytes.size() > limit_bytes) {
      error = "die Datei ist größer als " + std::to_string(limit_bytes) + " Bytes";
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}


// Writes first and looks at the clock only when the descriptor would block, so a deadline already
// past still lets ready output through. Empty input succeeds without a system call. After a
// failure, part of the bytes may already be written.
bool WriteAll(int fd, std::string_view bytes, long long deadline_ms) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    int wait_ms = -1;
    if (deadline_ms != kNoDeadline) {
      // Worked out afresh on each pass, so signals and partial writes do not lengthen the total
      // wait.
      const long long left_ms = deadline_ms - MonotonicMs();
      if (left_ms <= 0) {
        errno = ETIMEDOUT;
        return false;
      }
      // The cap keeps the value within the int that poll takes.
      wait_ms = static_cast<int>(std::min<long long>(left_ms, 1 << 30));
    }
    struct pollfd poller {fd, POLLOUT, 0};
    const int ready = poll(&poller, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (ready < 0) return false;
    if ((poller.revents & (POLLERR | POLLNVAL)) != 0) {
      errno = EPIPE;  // a pipe or FIFO whose reader has gone
      return false;
    }
  }
  return true;
}

std::string FileProblemText(int error) {
  switch (error) {
    case ENOSPC:
      return "das Gerät ist voll";
    case EDQUOT:
      return "der zugeteilte Speicherplatz ist aufgebraucht";
    case EFBIG:
      return "die Datei darf nicht größer werden";
    case EISDIR:
      return "das ist ein Verzeichnis";
    case ENOENT:
      return "den Ordner gibt es nicht";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Verzeichnis";
    case EACCES:
    case EPERM:
      return "keine Berechtigung zum Schreiben";
    case EROFS:
      return "das Dateisystem ist schreibgeschützt";
    case EIO:
      return "Ein-/Ausgabefehler des Geräts";
    default:
      return std::string("Fehler ") + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

std::string ExecProblemText(int error) {
  switch (error) {
    case ENOENT:
      return "nicht gefunden";
    case EACCES:
      return "nicht ausführbar";
    case ENOEXEC:
      return "kein Programm";
    default:
      return std::string("Fehler ") + std::to_string(error) + " (" + std::strerror(error) + ")";
  }
}

std::string FileReadProblemText(int error) {
  switch (error) {
    case ENOENT:
      return "die Datei gibt es nicht";
    case EACCES:
    case EPERM:
      return "keine Berechtigung zum Lesen";
    default:
      // Codes without wording of their own for reading share the general texts, such as EISDIR and
      // EIO.
      return FileProblemText(error);
  }
}

SignalsIgnored::SignalsIgnored(std::initializer_list<int> signal_numbers) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal_number : signal_numbers) {
    Previous previous{signal_number, {}};
    // Only a signal whose change succeeded is recorded, so the destructor restores nothing that
    // was not replaced.
    if (sigaction(signal_number, &ignore, &previous.action) == 0) previous_.push_back(previous);
  }
}

SignalsIgnored::~SignalsIgnored() {
  for (const Previous& previous : previous_) sigaction(previous.signal_number, &previous.action, nullptr);
}

long long MonotonicNs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Rounds down: 1999999 ns gives 1 ms.
long long MonotonicMs() { return MonotonicNs() / 1000000; }

// The views point into the caller's text, which must outlive the result. "/bin::x:/usr/bin" gives
// "/bin" and "/usr/bin".
std::vector<std::string_view> AbsoluteSearchFolders(std::string_view search_path) {
  std::vector<std::string_view> folders;
  std::size_t start = 0;
  while (start <= search_path.size()) {
    auto end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    const std::string_view entry = search_path.substr(start, end - start);
    if (!entry.empty() && entry.front() == '/') folders.push_back(entry);
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> ProgramInFolder(std::string_view folder, std::string_view name) {
  if (folder.empty() || name.empty() || name == "." || name == "..") return std::nullopt;
  // Refusing the slash here, and "." and ".." above, keeps the joined path directly inside the
  // folder.
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return std::nullopt;
  }
  std::string path = std::string(folder) + "/" + std::string(name);
  struct stat status {};
  // stat follows symbolic links, so a link to an executable regular file counts; the S_ISREG test
  // keeps out directories, which can also pass X_OK.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view search_path) {
  for (const std::string_view folder : AbsoluteSearchFolders(search_path)) {
    if (auto found = ProgramInFolder(folder, name)) return found;
  }
  return std::nullopt;
}

}  // namespace tavolin::platform
