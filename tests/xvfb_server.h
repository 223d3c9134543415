// A private X server: Xvfb on a display number of its own (it picks a free
// one and names it on a pipe, -displayfd), no listening socket but its own,
// ended with the object. Without Xlib, for the benchmarks as for the tests
// (x_server.h adds a client).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tavolin::testing {

class XServer {
 public:
  // `screen`: the size and depth of the server's screen 0 (Xvfb's -screen).
  explicit XServer(const std::string& screen = "1280x1024x24") {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int number_fd = dup(fds[1]);  // without close-on-exec
      const std::string fd_text = std::to_string(number_fd);
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
      setpgid(0, 0);
      execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The display number, then a line end, once the server takes clients.
    std::string number;
    char c = 0;
    struct pollfd poller {fds[0], POLLIN, 0};
    while (poll(&poller, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when the server did not start (Xvfb missing).
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace tavolin::testing
