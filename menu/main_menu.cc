// The main menu: a box with the course title, a box with "H A U P T M E N Ü"
// and four choices with their key letters in blue in column 29. Every answer
// is compared exactly as typed; anything not recognised redraws the menu.
#include "menu/main_menu.h"

#include "catalogue/programs.h"
#include "runtime/page.h"
#include "runtime/text.h"

namespace tavolin::menu {
namespace {

using namespace tavolin::pages;

struct KeyLetter {
  int row;
  std::string_view letter;
};

constexpr KeyLetter kKeyLetters[] = {
    {12, "E"}, {14, "I"}, {16, "L"}, {18, "Q"},
};
constexpr int kKeyLetterColumn = 29;

Page MainMenuPage() {
  Page page = {
      SwitchTo(kText),
      Clear(),
      Row(kText, "  ╔"_cp + Repeat("═"_cp, 74) + "╗"_cp),
      Row(kText, "  ║               B A S I C  -  T A V O L I N E   für Einsteiger             ║"_cp),
      Row(kText, "  ╟"_cp + Repeat("─"_cp, 74) + "╢"_cp),
      Row(kText, "  ║"_cp + Blanks(74) + "║"_cp),
      Row(kText, "  ╚"_cp + Repeat("═"_cp, 74) + "╝"_cp),
      Empty(kText),
      Row(kText, Blanks(21) + "╔"_cp + Repeat("═"_cp, 33) + "╗"_cp),
      Row(kText, "                     ║        H A U P T M E N Ü        ║"_cp),
      Row(kText, Blanks(21) + "╚"_cp + Repeat("═"_cp, 33) + "╝"_cp),
      Empty(kText, 2),
      Row(kText, "                            E  I N F Ü H R U N G"_cp),
      Empty(kText),
      Row(kText, "                            I  N F O R M A T I O N E N"_cp),
      Empty(kText),
      Row(kText, "                            L  E K T I O N E N"_cp),
      Empty(kText),
      Row(kText, "                            Q  U I T"_cp),
  };
  // The key letters again, in blue.
  for (const KeyLetter& key : kKeyLetters) {
    page.push_back(Locate(key.row, kKeyLetterColumn, CursorMark::Hide));
    page.push_back(Row(kListing, key.letter));
  }
  page.push_back(Empty(kText, 3));
  return page;
}

// True when the user confirms with exactly "j".
bool ConfirmQuit(Course& course) {
  PlayPage(course, {Clear(), Empty(5)});
  return course.console.LineInput("                    WIRKLICH SCHON BEENDEN ( j / n ) ? "_cp) == "j";
}

}  // namespace

void MainProgram(Course& course) {
  TextConsole& con = course.console;
  course.launcher.Shell(programs::kIntro);
  for (;;) {
    PlayPage(course, MainMenuPage());
    const std::string answer = con.LineInput("  BITTE WÄHLEN SIE EINEN MENÜPUNKT : "_cp);
    if (answer == "e" || answer == "E") {
      IntroductionPages(course);
    } else if (answer == "i" || answer == "I") {
      LiteraturePage(course);
    } else if (answer == "l" || answer == "L") {
      LessonMenu(course);
    } else if ((answer == "q" || answer == "Q") && ConfirmQuit(course)) {
      course.launcher.End();
    }
  }
}

}  // namespace tavolin::menu
