// Stand-in program for the terminal display tests: a screen with every code
// page 437 code in every colour, blinking cells and row 25 used, then a typed
// line. Started in place of a course program, it shows what a child leaves on
// the terminal.
#include "machine/machine.h"
#include "machine/text_memory.h"
#include "runtime/course.h"

namespace {

using tavolin::machine::literals::operator""_cp;

void Body(tavolin::Course& course) {
  tavolin::TextConsole& con = course.console;
  con.Color(14, 1);
  con.Cls();
  con.Print("  Alle Zeichen der Codeseite 437 in allen Farben"_cp);
  {
    // Written into video memory directly: Print carries out the control codes.
    tavolin::machine::Machine::Lock m(con.machine());
    tavolin::machine::TextMemory text(m);
    for (int code = 0; code < 256; ++code) {
      const int row = 3 + code / 64;
      const int column = 1 + code % 64;
      const int foreground = code % 16;
      const int background = (code / 16) % 8;
      const int blink = code % 37 == 0 ? 0x80 : 0;
      text.Put(row, column, {static_cast<std::uint8_t>(code),
                             static_cast<std::uint8_t>(foreground | background << 4 | blink)});
    }
  }
  con.Color(15, 4);
  con.Locate(25, 1);
  con.Print("  Zeile 25: Fußzeile"_cp);
  con.Color(0, 7);
  con.Locate(20, 1);
  con.LineInput("  Weiter mit ENTER: "_cp);
}

}  // namespace

int main() { return tavolin::RunCourseProgram("terminal_screen", tavolin::LineEditStyle::ScreenRow, Body); }
