// The lesson menu, reached with "l"/"L" from the main menu: the lessons of
// the course manifest by number and title, the command overview and the way
// back. A chosen program runs as a child; when it ends (and with it every
// lesson it handed over to) the menu is drawn again over whatever the child
// left. Answers are compared exactly as typed; anything not recognised
// redraws the menu.
#include <string>
#include <string_view>

#include "catalogue/manifest.h"
#include "menu/main_menu.h"
#include "runtime/page.h"

namespace tavolin::menu {
namespace {

using namespace tavolin::pages;

constexpr std::string_view kTitle =
    " *                              L E K T I O N E N                            * "_cp;

// Below the title box: two empty rows, a row per lesson of the course
// manifest ("Lektion N  -  " and its menu title), then the command overview
// and the way back, each under an empty row, with its key letter re-printed
// in blue, and an empty row.
constexpr int kEmptyRowsAboveLessons = 2;
constexpr int kFirstLessonRow = 4 + kEmptyRowsAboveLessons;  // the box takes rows 1 to 3
constexpr std::string_view kLessonIndent = "                ";
constexpr std::string_view kOverviewText = "                B EFEHLSÜBERSICHT"_cp;
constexpr std::string_view kBackText = "                Z urück zum Hauptmenü"_cp;
constexpr int kOverviewRow = kFirstLessonRow + programs::kLessonCount + 1;
constexpr int kBackRow = kOverviewRow + 2;

struct KeyLetter {
  int row;
  std::string_view letter;
};
constexpr KeyLetter kKeyLetters[] = {{kOverviewRow, "B"}, {kBackRow, "Z"}};
constexpr int kKeyLetterColumn = 17;

constexpr int kPromptRow = kBackRow + 3;
constexpr std::string_view kPrompt = "     BITTE WÄHLEN SIE EINE LEKTION : "_cp;

std::string LessonRow(const programs::CourseLesson& lesson) {
  return std::string(kLessonIndent) + "Lektion " + std::to_string(lesson.number) + "  -  " +
         std::string(lesson.menu_title);
}

// The program an answer starts: a lesson by its number, the command overview
// by its letter in both cases, as in the main menu; none for any other.
std::string_view ChosenProgram(std::string_view answer) {
  for (const programs::CourseLesson& lesson : programs::kLessons) {
    if (answer == std::to_string(lesson.number)) return lesson.program;
  }
  if (answer == "b" || answer == "B") return programs::kCommandReference;
  return {};
}

Page LessonMenuPage() {
  // The main program keeps black on white between its screens; a child's
  // colours are its own, so nothing is set before clearing.
  Page page = {Clear(), Title(kTitle), Empty(kEmptyRowsAboveLessons)};
  for (const programs::CourseLesson& lesson : programs::kLessons) page.push_back(Row(LessonRow(lesson)));
  for (const std::string_view text : {kOverviewText, kBackText}) {
    page.push_back(Empty());
    page.push_back(Row(text));
  }
  page.push_back(Empty());
  for (const KeyLetter& key : kKeyLetters) {
    page.push_back(Locate(key.row, kKeyLetterColumn, CursorMark::Hide));
    page.push_back(Row(kListing, key.letter));
  }
  page.push_back(Locate(kPromptRow, 1, CursorMark::Hide));
  page.push_back(SwitchTo(kText));
  return page;
}

}  // namespace

void LessonMenu(Course& course) {
  for (;;) {
    PlayPage(course, LessonMenuPage());
    const std::string answer = course.console.LineInput(kPrompt);
    if (answer == "z" || answer == "Z") return;
    if (const std::string_view program = ChosenProgram(answer); !program.empty()) {
      course.launcher.Shell(program);
    }
  }
}

}  // namespace tavolin::menu
