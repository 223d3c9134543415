#include "platform/end_notice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix.h"

namespace tavolin::platform {
namespace {

// Lowest descriptor for the shared copy, away from the ones a program uses.
constexpr int kNoticeFdFloor = 10;

int InheritedNoticeFd() {
  const char* value = std::getenv(kNoticeFdVariable);
  if (value == nullptr || *value == '\0') return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1 << 20) return -1;
  const int flags = fcntl(static_cast<int>(fd), F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  return static_cast<int>(fd);
}

// Length of the UTF-8 sequence at the start of `text` that is a printable
// character, or 0.
std::size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  std::size_t length = 0;
  unsigned code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0U) != 0x80U) return 0;
    code = (code << 6) | (byte(i) & 0x3fU);
  }
  const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  if (code < 0xa0) return 0;  // C1 controls
  return length;
}

}  // namespace

void ShareEndNotices() {
  if (InheritedNoticeFd() >= 0) return;
  const int fd = fcntl(STDERR_FILENO, F_DUPFD, kNoticeFdFloor);  // without close-on-exec
  if (fd < 0) return;
  setenv(kNoticeFdVariable, std::to_string(fd).c_str(), 1);
}

void PostEndNotice(std::string_view line) {
  int fd = InheritedNoticeFd();
  if (fd < 0) fd = STDERR_FILENO;
  std::string text = TerminalSafeText(line);
  text += '\n';
  WriteAll(fd, text, MonotonicMs() + 1000);
}

std::string TerminalSafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = PrintableSequence(text);
    if (length == 0) {
      safe += '?';
      text.remove_prefix(1);
      continue;
    }
    safe += text.substr(0, length);
    text.remove_prefix(length);
  }
  return safe;
}

}  // namespace tavolin::platform
