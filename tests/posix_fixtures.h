// Small POSIX pieces the window, display, file, sound and printer tests (and
// the window benchmark) share: a pipe that closes its ends, an environment
// variable set (or unset) and a file size limit for the life of an object,
// SDL's offscreen video for a test run without a screen, waiting for a
// condition the way a user waits (20 s at the most, looking every 10 ms),
// whether a process has ended, and what of a session still runs.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tavolin::testing {

// Both ends of a close-on-exec pipe, closed when it goes; -1 where the pipe
// could not be made or an end has been closed.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseWrite() {
    close(write);
    write = -1;
  }
};

// Sets an environment variable (or unsets it, for no value) for the life of
// the object, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The file size limit of this process for the life of the object: writes
// past `bytes` fail with EFBIG, as they would on a full disk. SIGXFSZ, which
// would end the process, is left as it is: the caller's business.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const struct rlimit limit {std::min(bytes, before_.rlim_max), before_.rlim_max};
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  struct rlimit before_ {};
  bool set_ = false;
};

// SDL's offscreen driver with its software renderer: no screen, and no GL
// driver loaded (Mesa's, which the sanitizers would take for leaks).
inline void SetUpOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  // Nor the session of whoever runs the tests (SDL would speak D-Bus to it).
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

// Whether `condition` came true within 20 seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Whether process `pid` has ended (gone, or a zombie nobody has reaped yet).
inline bool ProcessEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t close_paren = text.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < text.size() && text[close_paren + 2] == 'Z';
}

// The name of process `pid` (its comm), empty when it is gone.
inline std::string ProcessName(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The processes below `pid`: its children, theirs, and so on.
inline std::vector<pid_t> DescendantsOf(pid_t pid) {
  std::vector<pid_t> found;
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child; children >> child;) {
    found.push_back(child);
    for (const pid_t below : DescendantsOf(child)) found.push_back(below);
  }
  return found;
}

// The names of the processes of session `session` (the session a test
// started its program in), zombies left out: what of a course still runs.
inline std::vector<std::string> ProcessesOfSession(pid_t session) {
  std::vector<std::string> running;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return running;
  while (dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat_file("/proc/" + name + "/stat");
    std::string text;
    if (!std::getline(stat_file, text)) continue;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0, group = 0, sid = 0;
    fields >> state >> parent >> group >> sid;
    if (sid == session && state != 'Z') running.push_back(text.substr(open + 1, close - open - 1));
  }
  closedir(proc);
  return running;
}

// Waits until nothing of session `session` runs any more or `deadline` has
// passed, calling `pause` between looks; what still runs then.
template <typename Pause>
std::vector<std::string> WaitUntilSessionEnded(pid_t session, std::chrono::steady_clock::time_point deadline,
                                               Pause pause) {
  std::vector<std::string> left;
  while (!(left = ProcessesOfSession(session)).empty() && std::chrono::steady_clock::now() < deadline) pause();
  return left;
}

}  // namespace tavolin::testing
