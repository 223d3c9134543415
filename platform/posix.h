// Small POSIX helpers that the host layer and the front end share, each
// written once: writing all of a buffer, the monotonic clock, the search
// path and finding a program on it, why a file could not be written, and
// signals ignored for a while.
#pragma once

#include <signal.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::platform {

inline constexpr long long kNoDeadline = -1;

// Writes all of `bytes` to `fd`, retrying after signals and, for a
// non-blocking descriptor, waiting for it to take more, until `deadline_ms`
// on the monotonic clock (MonotonicMs) at the latest. False when the bytes
// could not all be written, errno saying why: an error (a reader that has
// gone, EPIPE), or the time ran out (ETIMEDOUT).
bool WriteAll(int fd, std::string_view bytes, long long deadline_ms = kNoDeadline);

// Why a file could not be created, opened or written (errno `error`), in
// the user's words (German, no full stop): "das Gerät ist voll".
std::string FileProblemText(int error);
// Why a program could not be started (errno `error` of exec), in the
// words of the shell's own message for a missing program: "nicht gefunden".
std::string ExecProblemText(int error);
// Why a file could not be opened or read (errno `error`), in the same
// words: "die Datei gibt es nicht".
std::string FileReadProblemText(int error);
// A whole file of at most `limit_bytes` (a pipe or a FIFO too): its bytes,
// or none and `error` saying why, in the user's words.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit_bytes, std::string& error);

// While it lives, `signal_numbers` are ignored (SIG_IGN); when it ends,
// each has the disposition it had before back.
class SignalsIgnored {
 public:
  explicit SignalsIgnored(std::initializer_list<int> signal_numbers);
  ~SignalsIgnored();
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  struct Previous {
    int signal_number;
    struct sigaction action;
  };
  std::vector<Previous> previous_;
};

// The monotonic clock, which no change of the system time moves.
long long MonotonicNs();
long long MonotonicMs();

// The absolute folders of a search path such as PATH, in order: empty and
// relative entries, which mean the current directory, are left out (running
// whatever file of a name the user's current folder holds is not wanted).
std::vector<std::string_view> AbsoluteSearchFolders(std::string_view search_path);

// The path of `name` in `folder` when that is an executable file there and
// `name` is a plain program name (letters, digits, '_', '-', '.'; no path).
std::optional<std::string> ProgramInFolder(std::string_view folder, std::string_view name);

// The first executable file named `name` in the absolute folders of
// `search_path`.
std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view search_path);

}  // namespace tavolin::platform
