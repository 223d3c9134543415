// The certificate as the printer receives it, for every score and every
// grade name it could print, and the conversions between the screen's code
// page 437 and the UTF-8 the spooler gets.
//
// The input gives the points and the errors (each 0 to the number of the
// exam's questions, 14; apart from each other: the certificate prints only
// the points), the grade's name (14
// characters, any code from 32 on: the grade word stands where the printer
// copies it) and its tip; the rest is code page 437 text. Properties: 38
// lines, each ended by CR LF; the frame closed on every line from the top
// edge to the bottom edge, its right border in column 78 (the points line
// of a one-digit score one column shorter, as " 9 " is one character
// shorter than " 14 ", and the grade's line one column wider, as the
// original printed them); the grade's name after "Prüfungsergebnis :" exactly;
// the points after "Punkte :" read back as the score; the line for the
// holder's name once; the same certificate whatever the errors; code page
// 437 text turned into UTF-8 and back shows the same glyphs (the codes
// whose glyph is a blank, 0, 32 and 255, may change into one another,
// nothing else).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exam/exam_result.h"
#include "machine/cp437.h"
#include "runtime/basic_numbers.h"
#include "runtime/printer.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using tavolin::machine::literals::operator""_cp;

constexpr std::size_t kGradeWordLength = 14;
constexpr std::size_t kFrameWidth = 78;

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
  [[maybe_unused]] const int emptied = ftruncate(fd, 0);
  return bytes;
}

std::string PrintCertificate(const tavolin::exam::ExamScore& score, const tavolin::exam::Grade& grade) {
  const int fd = PrinterFile();  // names the file before the job reads the setting
  {
    tavolin::Printer printer;
    tavolin::exam::Certificate::Print(printer, score, grade);
  }
  return Printed(fd);
}

std::vector<std::string> LinesOf(const std::string& printed) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(printed.substr(start, end - start));
  }
  TAVOLIN_FUZZ_CHECK(start == printed.size());
  return lines;
}

// The lines that begin with `start` (the frame's border and the blanks
// before a label): a grade's name that holds the label does not count.
std::vector<const std::string*> LinesBeginningWith(const std::vector<std::string>& lines, std::string_view start) {
  std::vector<const std::string*> found;
  for (const std::string& line : lines) {
    if (line.starts_with(start)) found.push_back(&line);
  }
  return found;
}

void CheckFrame(const std::vector<std::string>& lines, const std::string& grade_line, const std::string& points_line,
                int points) {
  const std::string_view left_borders = "╔║╠╚"_cp;
  const std::string_view right_borders = "╗║╣╝"_cp;
  // The blank line before the frame and the two after it.
  TAVOLIN_FUZZ_CHECK(lines.front().empty() && lines[36].empty() && lines[37].empty());
  for (std::size_t i = 1; i <= 35; ++i) {
    const std::string& line = lines[i];
    std::size_t width = kFrameWidth;
    if (&line == &grade_line) width = kFrameWidth + 1;
    if (&line == &points_line && points < 10) width = kFrameWidth - 1;
    TAVOLIN_FUZZ_CHECK(line.size() == width);
    TAVOLIN_FUZZ_CHECK(line[0] == ' ');
    TAVOLIN_FUZZ_CHECK(left_borders.find(line[1]) != std::string_view::npos);
    TAVOLIN_FUZZ_CHECK(right_borders.find(line.back()) != std::string_view::npos);
  }
}

constexpr std::string_view kGradeLabel = " ║    Prüfungsergebnis :    "_cp;

void CheckGradeWord(const std::string& grade_line, std::string_view word) {
  TAVOLIN_FUZZ_CHECK(grade_line.compare(kGradeLabel.size(), word.size(), word) == 0);
}

void CheckPoints(const std::string& points_line, std::size_t label_size, int points) {
  std::size_t position = label_size;
  while (position < points_line.size() && points_line[position] == ' ') ++position;
  const double read_back = tavolin::ReadBasicNumber(points_line, position);
  TAVOLIN_FUZZ_CHECK(read_back == points);
  // The number reader may take the blanks after the number, as VAL does.
  while (position < points_line.size() && points_line[position] == ' ') ++position;
  const std::string of_all = "von  " + std::to_string(tavolin::exam::QuestionCount());
  TAVOLIN_FUZZ_CHECK(points_line.compare(position, of_all.size(), of_all) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 + kGradeWordLength) return 0;
  const int scores = tavolin::exam::QuestionCount() + 1;
  const int points = data[0] % scores;
  const int errors = data[1] % scores;
  std::string word(reinterpret_cast<const char*>(data) + 2, kGradeWordLength);
  for (char& c : word) {
    if (static_cast<unsigned char>(c) < 32) c = static_cast<char>(c + 32);
  }
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2 + kGradeWordLength,
                              size - 2 - kGradeWordLength);
  const tavolin::exam::Grade grade{word, rest};

  const std::string printed = PrintCertificate({points, errors}, grade);
  const std::vector<std::string> lines = LinesOf(printed);
  TAVOLIN_FUZZ_CHECK(lines.size() == 38);
  constexpr std::string_view points_label = " ║              Punkte :  "_cp;
  const auto points_lines = LinesBeginningWith(lines, points_label);
  TAVOLIN_FUZZ_CHECK(points_lines.size() == 1);
  const auto grade_lines = LinesBeginningWith(lines, kGradeLabel);
  TAVOLIN_FUZZ_CHECK(grade_lines.size() == 1);
  CheckFrame(lines, *grade_lines.front(), *points_lines.front(), points);
  CheckGradeWord(*grade_lines.front(), word);
  CheckPoints(*points_lines.front(), points_label.size(), points);
  TAVOLIN_FUZZ_CHECK(
      LinesBeginningWith(lines, " ║    Hiermit ist  _________________________  geprüfter Basic-Einsteiger."_cp).size() ==
      1);
  TAVOLIN_FUZZ_CHECK(PrintCertificate({points, (errors + 1) % scores}, grade) == printed);

  const std::string utf8 = tavolin::machine::Cp437ToUtf8(rest);
  const std::string back = tavolin::machine::Utf8ToCp437(utf8);
  TAVOLIN_FUZZ_CHECK(back.size() == rest.size());
  TAVOLIN_FUZZ_CHECK(tavolin::machine::Cp437ToUtf8(back) == utf8);
  return 0;
}
