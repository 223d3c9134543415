// The main menu: a box with the course title, a box with "H A U P T M E N Ü"
// and four choices with their key letters in blue in column 29. Every answer
// is compared exactly as typed; anything not recognised redraws the menu.
#include "menu/main_menu.h"

#include "catalogue/programs.h"
#include "runtime/page_kit.h"
#include "runtime/text.h"

namespace tavolin::menu {
namespace {

struct KeyLetter {
  int row;
  std::string_view letter;
};

constexpr KeyLetter kKeyLetters[] = {
    {12, "E"}, {14, "I"}, {16, "L"}, {18, "Q"},
};
constexpr int kKeyLetterColumn = 29;

void DrawMainMenu(TextConsole& con) {
  SetRole(con, TextRole::Explanation);
  con.Cls();
  PrintRow(con, "  ╔"_cp + Repeat("═"_cp, 74) + "╗"_cp);
  PrintRow(con, "  ║               B A S I C  -  T A V O L I N E   für Einsteiger             ║"_cp);
  PrintRow(con, "  ╟"_cp + Repeat("─"_cp, 74) + "╢"_cp);
  PrintRow(con, "  ║"_cp + Blanks(74) + "║"_cp);
  PrintRow(con, "  ╚"_cp + Repeat("═"_cp, 74) + "╝"_cp);
  con.NewLine();
  PrintRow(con, Blanks(21) + "╔"_cp + Repeat("═"_cp, 33) + "╗"_cp);
  PrintRow(con, "                     ║        H A U P T M E N Ü        ║"_cp);
  PrintRow(con, Blanks(21) + "╚"_cp + Repeat("═"_cp, 33) + "╝"_cp);
  con.NewLine();
  con.NewLine();
  PrintRow(con, "                            E  I N F Ü H R U N G"_cp);
  con.NewLine();
  PrintRow(con, "                            I  N F O R M A T I O N E N"_cp);
  con.NewLine();
  PrintRow(con, "                            L  E K T I O N E N"_cp);
  con.NewLine();
  PrintRow(con, "                            Q  U I T"_cp);
  SetRole(con, TextRole::Listing);
  for (const KeyLetter& key : kKeyLetters) {
    con.Locate(key.row, kKeyLetterColumn, 0);
    PrintRow(con, key.letter);
  }
  SetRole(con, TextRole::Explanation);
  con.NewLine();
  con.NewLine();
  con.NewLine();
}

// True when the user confirms with exactly "j".
bool ConfirmQuit(TextConsole& con) {
  con.Cls();
  for (int i = 0; i < 5; ++i) con.NewLine();
  return con.LineInput("                    WIRKLICH SCHON BEENDEN ( j / n ) ? "_cp) == "j";
}

}  // namespace

void MainProgram(Course& course) {
  TextConsole& con = course.console;
  course.launcher.Shell(programs::kIntro);
  for (;;) {
    DrawMainMenu(con);
    const std::string answer = con.LineInput("  BITTE WÄHLEN SIE EINEN MENÜPUNKT : "_cp);
    if (answer == "e" || answer == "E") {
      IntroductionPages(course);
    } else if (answer == "i" || answer == "I") {
      LiteraturePage(course);
    } else if (answer == "l" || answer == "L") {
      LessonMenu(course);
    } else if ((answer == "q" || answer == "Q") && ConfirmQuit(con)) {
      course.launcher.End();
    }
  }
}

}  // namespace tavolin::menu
