// show_screen PROGRAM [KEY...]: runs a course program headless, types the
// keys, and prints the screen it leaves, in colour on a terminal.
//
// Each KEY argument is text to type, or a key name in angle brackets:
//   show_screen tavolin '<Enter>' q '<Enter>'
// After each argument the tool waits until the program waits for a key.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "machine/cp437.h"
#include "tests/driver/course_run.h"

namespace {

// The PC's 16 colours as 24-bit values.
constexpr unsigned kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void PrintInColour(tavolin::testing::CourseRun& run) {
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    for (int column = 1; column <= 80; ++column) {
      const unsigned attribute = run.Attribute(row, column);
      const unsigned fg = kPalette[attribute & 15];
      const unsigned bg = kPalette[(attribute >> 4) & 7];
      char colour[64];
      std::snprintf(colour, sizeof(colour), "\x1b[38;2;%u;%u;%u;48;2;%u;%u;%um", fg >> 16,
                    (fg >> 8) & 255, fg & 255, bg >> 16, (bg >> 8) & 255, bg & 255);
      line += colour;
      const std::uint8_t code = run.Character(row, column);
      tavolin::machine::AppendUtf8(line, tavolin::machine::kCp437Glyphs[code]);
    }
    std::printf("%s\x1b[0m\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [TEXT | <KEY>]...\n", argv[0]);
    return 2;
  }
  tavolin::testing::CourseRun run(argv[1]);
  run.WaitForInput();
  for (int i = 2; i < argc; ++i) {
    const std::string_view argument = argv[i];
    tavolin::testing::Key key;
    if (argument.size() > 2 && argument.front() == '<' && argument.back() == '>' &&
        tavolin::testing::KeyByName(argument.substr(1, argument.size() - 2), key)) {
      run.Press(key);
    } else {
      run.Type(argument);
    }
    run.WaitForInput();
  }
  if (isatty(STDOUT_FILENO)) {
    PrintInColour(run);
  } else {
    std::fputs(run.ScreenWithAttributes().c_str(), stdout);
  }
  const auto [row, column] = run.Cursor();
  std::printf("cursor %d,%d %s; programs:", row, column, run.CursorVisible() ? "shown" : "hidden");
  for (const auto& name : run.Chain()) std::printf(" %s", name.c_str());
  std::printf("%s\n", run.Ended() ? " (ended)" : "");
  return 0;
}
