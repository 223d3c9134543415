// The certificate as the printer receives it, for every score, and the
// conversions between the screen's code page 437 and the UTF-8 the spooler
// gets. Properties: 38 lines, each ended by CR LF, none longer than 79
// characters; code page 437 text turned into UTF-8 and back shows the same
// glyphs (the codes whose glyph is a blank, 0, 32 and 255, may change into
// one another, nothing else).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exam/exam_result.h"
#include "machine/cp437.h"
#include "runtime/printer.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The printer: a file in memory, named to the printer setting.
int PrinterFile() {
  static const int fd = [] {
    const int memory = memfd_create("tavolin-fuzz-printer", MFD_CLOEXEC);
    setenv("TAVOLIN_PRINTER", ("/proc/self/fd/" + std::to_string(memory)).c_str(), 1);
    return memory;
  }();
  return fd;
}

std::string Printed(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t count;
  lseek(fd, 0, SEEK_SET);
  while ((count = read(fd, buffer, sizeof(buffer))) > 0) bytes.append(buffer, static_cast<std::size_t>(count));
  ftruncate(fd, 0);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int fd = PrinterFile();
  const int errors = data[0] % 15;
  const tavolin::exam::ExamScore score{14 - errors, errors};
  {
    tavolin::Printer printer;
    tavolin::exam::Certificate::Print(printer, score, tavolin::exam::GradeTable::Lookup(errors));
  }
  const std::string printed = Printed(fd);
  int lines = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2) {
    TAVOLIN_FUZZ_CHECK(end - start <= 79);
    ++lines;
  }
  TAVOLIN_FUZZ_CHECK(start == printed.size());
  TAVOLIN_FUZZ_CHECK(lines == 38);

  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string utf8 = tavolin::machine::Cp437ToUtf8(text);
  const std::string back = tavolin::machine::Utf8ToCp437(utf8);
  TAVOLIN_FUZZ_CHECK(back.size() == text.size());
  TAVOLIN_FUZZ_CHECK(tavolin::machine::Cp437ToUtf8(back) == utf8);
  return 0;
}
