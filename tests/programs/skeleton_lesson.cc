// A small lesson on the lesson skeleton, for the skeleton's own tests: one
// page of every kind of item, a test page with an exercise and a quiz, and
// the closing box of the variant named by SKELETON_VARIANT (A, B or C; A
// when unset), which hands over to lektion3, lektion7 or lektion8. It
// registers under the name it was started by.
#include <cstdlib>
#include <string>
#include <string_view>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/exercise.h"

namespace {

using namespace tavolin;
using namespace tavolin::lessons;

std::string invoked_name;

ClosingBoxVariant ChosenVariant(std::string_view& next_program) {
  const char* chosen = std::getenv("SKELETON_VARIANT");
  const std::string_view variant = chosen == nullptr ? "A" : chosen;
  if (variant == "B") {
    next_program = "lektion7";
    return ClosingBoxVariant::B;
  }
  if (variant == "C") {
    next_program = "lektion8";
    return ClosingBoxVariant::C;
  }
  next_program = "lektion3";
  return ClosingBoxVariant::A;
}

LessonScript Script() {
  LessonScript script;
  script.number = 9;
  script.title_row = " *                             LEKTION 9 - Probe                             *";
  script.empty_rows_after_title = 1;
  script.closing_box = ChosenVariant(script.next_program);
  script.pages = {
      {
          Row(TextRole::Listing, Cat(" 10 PRINT ", QuoteChar, "Hallo", QuoteChar)),
          Prose(TextRole::Explanation, {" Zeile eins", " Zeile zwei"}),
          Empty(TextRole::Listing),
          RowStay(TextRole::Listing, " blau"),
          Row(TextRole::Explanation, " schwarz"),
          Demo([](Course& course) {
            course.console.Print(Cat(" Smiley ", Smiley));
            course.console.NewLine();
          }),
          Locate(20, 10, CursorMark::Hide),
          Row(TextRole::Explanation, "Zeile 20"),
          Pause(30, kContinuePrompt, QuestionMark::Add),
      },
      {
          Colour(14, 15),
          Row(" gelb"),
          SwitchTo(TextRole::Listing),
          Pause(28, kContinuePrompt, QuestionMark::None, AfterPause::Keep),
          SwitchTo(TextRole::Explanation),
          Clear(),
          Row(TextRole::Explanation, " Seite drei"),
          Empty(TextRole::Explanation),
      },
  };
  script.test.prompt = LessonTest::Prompt{14, std::string("Drücken Sie -ENTER- für einen abschließenden Test"_cp)};
  script.test.empty_rows = 1;

  Exercise exercise;
  exercise.prompt = " Befehl : ";
  exercise.accepted = {"CLS", "cls"};
  exercise.success_line = SuccessLine(success_lines::kLesson4Exercise);
  exercise.correction_line = " Leider Falsch !  Richtig ist :  CLS";
  LineNumberQuiz quiz;
  quiz.lead_lines = {" Welche Zeilen ?"};
  quiz.prompt = " ";
  quiz.question_mark = QuestionMark::Add;
  quiz.expected = {20, 40, 100};
  quiz.success_line = SuccessLine(success_lines::kLesson3Quiz);
  quiz.correction_line = "  Leider nicht ganz korrekt !";
  script.test.pages = {{Ask(exercise), Ask(quiz), SwitchTo(TextRole::Explanation), Pause(31)}};
  return script;
}

}  // namespace

int main(int, char** argv) {
  invoked_name = argv[0];
  invoked_name = invoked_name.substr(invoked_name.rfind('/') + 1);
  return tavolin::RunCourseProgram(invoked_name, tavolin::LineEditStyle::Buffer,
                                   [](tavolin::Course& course) { Script().Run(course); });
}
