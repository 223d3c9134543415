#include "frontend/terminal_prober.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/posix.h"

namespace tavolin::frontend {
namespace {

// The kitty graphics query: image 31, one pixel of RGB, only checked (a=q),
// so the terminal shows nothing and answers with its verdict.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kWindowPixelsQuery = "\x1b[14t";
constexpr std::string_view kCellPixelsQuery = "\x1b[16t";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

// The numbers of "a;b;c", stopping at the first part that is not one.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + end, value);
    if (result.ec != std::errc() || result.ptr != text.data() + end) break;
    numbers.push_back(value);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return numbers;
}

// The text of a control string between its introducer and its end.
std::string_view ControlStringBody(std::string_view bytes) {
  bytes.remove_prefix(2);
  if (bytes.ends_with("\x1b\\")) {
    bytes.remove_suffix(2);
  } else if (bytes.ends_with('\x07')) {
    bytes.remove_suffix(1);
  }
  return bytes;
}

}  // namespace

bool TerminalAnswers::Sixel() const {
  return std::find(device_attributes.begin(), device_attributes.end(), 4) != device_attributes.end();
}

std::string ProbeQuestions() {
  std::string questions(kKittyQuery);
  questions += kWindowPixelsQuery;
  questions += kCellPixelsQuery;
  questions += kDeviceAttributesQuery;
  return questions;
}

void TerminalProber::Take(const TerminalReply& reply) {
  const std::string_view bytes = reply.bytes;
  if (bytes.starts_with("\x1b_G")) {
    // ESC _ G key=value,... ; message ST
    const std::string_view body = ControlStringBody(bytes);
    const std::size_t semicolon = body.find(';');
    if (semicolon != std::string_view::npos) answers_.kitty_graphics = std::string(body.substr(semicolon + 1));
    return;
  }
  if (bytes.size() < 3 || !bytes.starts_with("\x1b[")) return;
  const char final_byte = bytes.back();
  std::string_view parameters = bytes.substr(2, bytes.size() - 3);
  if (final_byte == 'c' && parameters.starts_with('?')) {
    answers_.device_attributes = Numbers(parameters.substr(1));
    answers_.answered = true;
  } else if (final_byte == 't') {
    const std::vector<int> numbers = Numbers(parameters);
    if (numbers.size() != 3) return;
    const PixelSize size{numbers[2], numbers[1]};
    if (numbers[0] == 4) answers_.window_pixels = size;
    if (numbers[0] == 6) answers_.cell_pixels = size;
  }
}

void TerminalProber::Take(const std::vector<TerminalReply>& replies) {
  for (const TerminalReply& reply : replies) Take(reply);
}

TerminalAnswers ProbeTerminal(int tty_in, int tty_out, KeyDecoder& decoder, std::vector<KeyEvent>& keys,
                              int timeout_ms) {
  TerminalProber prober;
  if (!platform::WriteAll(tty_out, ProbeQuestions())) return prober.answers();
  const long long deadline_ms = platform::MonotonicMs() + timeout_ms;
  while (!prober.Done()) {
    const long long left_ms = deadline_ms - platform::MonotonicMs();
    if (left_ms <= 0) break;
    struct pollfd poller {tty_in, POLLIN, 0};
    const int ready = poll(&poller, 1, static_cast<int>(left_ms));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[1024];
    const ssize_t count = read(tty_in, buffer, sizeof(buffer));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(count)), keys);
    prober.Take(decoder.TakeReplies());
  }
  return prober.answers();
}

}  // namespace tavolin::frontend
