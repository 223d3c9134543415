// The lesson menu, reached with "l"/"L" from the main menu: the eight lessons
// by number and title, the command overview and the way back. A chosen
// program runs as a child; when it ends (and with it every lesson it handed
// over to) the menu is drawn again over whatever the child left. Answers are
// compared exactly as typed; anything not recognised redraws the menu.
#include <string_view>

#include "catalogue/programs.h"
#include "menu/main_menu.h"
#include "runtime/page_kit.h"

namespace tavolin::menu {
namespace {

constexpr std::string_view kTitle =
    " *                              L E K T I O N E N                            * "_cp;

// Rows 4 to 18, below the title box.
constexpr std::string_view kRows[] = {
    "",
    "",
    "                Lektion 1  -  Befehle für die Programmeingabe"_cp,
    "                Lektion 2  -  Grundlegende Befehle"_cp,
    "                Lektion 3  -  Variablen"_cp,
    "                Lektion 4  -  Funktionen"_cp,
    "                Lektion 5  -  weitere Befehle & Funktionen"_cp,
    "                Lektion 6  -  Grafik"_cp,
    "                Lektion 7  -  Befehle für die Dateiverwaltung"_cp,
    "                Lektion 8  -  Sound/Musik"_cp,
    "",
    "                B EFEHLSÜBERSICHT"_cp,
    "",
    "                Z urück zum Hauptmenü"_cp,
    "",
};

struct KeyLetter {
  int row;
  std::string_view letter;
};
constexpr KeyLetter kKeyLetters[] = {{15, "B"}, {17, "Z"}};
constexpr int kKeyLetterColumn = 17;

constexpr int kPromptRow = 20;
constexpr std::string_view kPrompt = "     BITTE WÄHLEN SIE EINE LEKTION : "_cp;

// The answers that start a program. Both cases of the letter count, as in
// the main menu.
struct Choice {
  std::string_view answer;
  std::string_view program;
};
constexpr Choice kChoices[] = {
    {"1", programs::Lesson(1)},         {"2", programs::Lesson(2)},
    {"3", programs::Lesson(3)},         {"4", programs::Lesson(4)},
    {"5", programs::Lesson(5)},         {"6", programs::Lesson(6)},
    {"7", programs::Lesson(7)},         {"8", programs::Lesson(8)},
    {"b", programs::kCommandReference}, {"B", programs::kCommandReference},
};

void DrawLessonMenu(TextConsole& con) {
  // The main program keeps black on white between its screens; a child's
  // colours are its own, so nothing is set before clearing.
  con.Cls();
  TitleBox(con, kTitle);
  for (const std::string_view row : kRows) PrintRow(con, row);
  SetRole(con, TextRole::Listing);
  for (const KeyLetter& key : kKeyLetters) {
    con.Locate(key.row, kKeyLetterColumn, 0);
    PrintRow(con, key.letter);
  }
  con.Locate(kPromptRow, 1, 0);
  SetRole(con, TextRole::Explanation);
}

}  // namespace

void LessonMenu(Course& course) {
  TextConsole& con = course.console;
  for (;;) {
    DrawLessonMenu(con);
    const std::string answer = con.LineInput(kPrompt);
    if (answer == "z" || answer == "Z") return;
    for (const Choice& choice : kChoices) {
      if (answer == choice.answer) {
        course.launcher.Shell(choice.program);
        break;
      }
    }
  }
}

}  // namespace tavolin::menu
