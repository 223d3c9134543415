#include "lessons/skeleton/lesson_script.h"

#include <array>
#include <type_traits>
#include <utility>

#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

constexpr int kWhite = 15;

// The closing boxes as the lessons draw them. In the second and third rows
// "#" stands for the number of the next lesson.
struct ClosingBoxLayout {
  int empty_rows;
  std::array<std::string_view, 4> rows;
  int cursor_row;
  int cursor_column;
  CursorMark mark;
  std::string_view prompt;
  LineEnd line_end;
  // Compared in this order; either ends the lesson.
  std::array<std::string_view, 2> quit_answers;
};

constexpr ClosingBoxLayout kVariantA{
    6,
    {"      ╔═════════════════════════════════════════════════════════════════╗"_cp,
     "      ║       Bitte Drücken Sie - ENTER -, um Lektion # zu starten      ║"_cp,
     "      ║          oder - Q - , um zum Hauptmenü zurückzugelangen.        ║"_cp,
     "      ╚═════════════════════════════════════════════════════════════════╝"_cp},
    9,
    65,
    CursorMark::Hide,
    " ",
    LineEnd::NewLine,
    {"q", "Q"}};

constexpr ClosingBoxLayout kVariantB{
    7,
    {"        ╔══════════════════════════════════════════════════════════╗"_cp,
     "        ║   Bitte drücken Sie -Q- um zum Hauptmenü zurückzukommen  ║"_cp,
     "        ║   oder -ENTER- , um Lektion # zu starten :               ║"_cp,
     "        ╚══════════════════════════════════════════════════════════╝"_cp},
    10,
    54,
    CursorMark::Unchanged,
    "",
    LineEnd::StayOnLine,
    {"Q", "q"}};

constexpr ClosingBoxLayout kVariantC{
    9,
    {"         ╔══════════════════════════════════════════════════════════╗"_cp,
     "         ║   Drücken Sie -ENTER-, um Lektion # zu starten oder -Q-  ║"_cp,
     "         ║   um zum Hauptmenü zurückzukommen :                      ║"_cp,
     "         ╚══════════════════════════════════════════════════════════╝"_cp},
    12,
    47,
    CursorMark::Hide,
    " ",
    LineEnd::NewLine,
    {"q", "Q"}};

const ClosingBoxLayout& Layout(ClosingBoxVariant variant) {
  switch (variant) {
    case ClosingBoxVariant::A:
      return kVariantA;
    case ClosingBoxVariant::B:
      return kVariantB;
    case ClosingBoxVariant::C:
      break;
  }
  return kVariantC;
}

void Place(TextConsole& console, int row, int column, CursorMark mark) {
  switch (mark) {
    case CursorMark::Unchanged:
      console.Locate(row, column);
      break;
    case CursorMark::Hide:
      console.Locate(row, column, 0);
      break;
    case CursorMark::Show:
      console.Locate(row, column, 1);
      break;
  }
}

void MaybeSetRole(TextConsole& console, const std::optional<TextRole>& role) {
  if (role) SetRole(console, *role);
}

}  // namespace

int RoleForeground(TextRole role) {
  switch (role) {
    case TextRole::Explanation:
      return 0;
    case TextRole::Listing:
      return 1;
    case TextRole::Test:
      break;
  }
  return 4;
}

void SetRole(TextConsole& console, TextRole role) { console.Color(RoleForeground(role), kWhite); }

// --- items ------------------------------------------------------------------------

Item Row(TextRole role, std::string_view text) {
  return items::TextRow{role, std::string(text), LineEnd::NewLine};
}
Item Row(std::string_view text) {
  return items::TextRow{std::nullopt, std::string(text), LineEnd::NewLine};
}
Item RowStay(TextRole role, std::string_view text) {
  return items::TextRow{role, std::string(text), LineEnd::StayOnLine};
}
Item Prose(TextRole role, std::initializer_list<std::string_view> rows) {
  return items::ProseRows{role, std::vector<std::string>(rows.begin(), rows.end())};
}
Item Empty(TextRole role, int count) { return items::EmptyRows{role, count}; }
Item Empty(int count) { return items::EmptyRows{std::nullopt, count}; }
Item SwitchTo(TextRole role) { return items::RoleSwitch{role}; }
Item Colour(int foreground, int background) { return items::ColourSwitch{foreground, background}; }
Item Locate(int row, int column, CursorMark mark) { return items::CursorPlace{row, column, mark}; }
Item Pause(int blanks, std::string_view text, QuestionMark question_mark, AfterPause after) {
  return items::PauseStep{blanks, std::string(text), question_mark, after};
}
Item Clear() { return items::ClearScreen{}; }
Item Demo(std::function<void(Course&)> run) { return items::Demonstration{std::move(run)}; }
Item Ask(Exercise exercise) { return items::Question{std::move(exercise)}; }
Item Ask(ChoiceExercise exercise) { return items::Question{std::move(exercise)}; }
Item Ask(LineNumberQuiz quiz) { return items::Question{std::move(quiz)}; }

// --- the script -------------------------------------------------------------------

void LessonScript::TitleBox(TextConsole& console, std::string_view title_row) {
  std::string star_row = " " + Repeat("*", 77);
  if (title_row.size() > star_row.size()) star_row += Blanks(static_cast<int>(title_row.size() - star_row.size()));
  PrintRow(console, star_row);
  PrintRow(console, title_row);
  PrintRow(console, star_row);
}

void LessonScript::PagePause(TextConsole& console, int blanks, std::string_view text,
                             QuestionMark question_mark, AfterPause after) {
  // INPUT "...", x: the number is read and never used; any line will do.
  console.Input(Blanks(blanks) + text, question_mark);
  if (after == AfterPause::Clear) console.Cls();
}

void LessonScript::TestIntro(TextConsole& console, const LessonTest& test) {
  SetRole(console, TextRole::Test);
  if (test.prompt) {
    PagePause(console, test.prompt->blanks, test.prompt->text);
  } else {
    console.Cls();
  }
  TitleBox(console, test.title_row);
  for (int i = 0; i < test.empty_rows; ++i) console.NewLine();
}

void LessonScript::ClosingBox(Course& course, ClosingBoxVariant variant,
                              std::string_view next_program) {
  TextConsole& console = course.console;
  const ClosingBoxLayout& layout = Layout(variant);
  // The box names the next lesson by its number, the last character of
  // its program name.
  const char next_number = next_program.empty() ? '?' : next_program.back();
  for (int i = 0; i < layout.empty_rows; ++i) console.NewLine();
  SetRole(console, TextRole::Explanation);
  for (std::string_view row : layout.rows) {
    std::string text(row);
    for (char& c : text) {
      if (c == '#') c = next_number;
    }
    PrintRow(console, text);
  }
  Place(console, layout.cursor_row, layout.cursor_column, layout.mark);
  const std::string answer = console.LineInput(layout.prompt, layout.line_end);
  for (std::string_view quit : layout.quit_answers) {
    if (answer == quit) course.launcher.End();
  }
  course.launcher.Run(next_program);
}

void LessonScript::Play(Course& course, const Page& page) {
  TextConsole& console = course.console;
  for (const Item& item : page) {
    std::visit(
        [&](const auto& step) {
          using Step = std::decay_t<decltype(step)>;
          if constexpr (std::is_same_v<Step, items::TextRow>) {
            MaybeSetRole(console, step.role);
            console.Print(step.text);
            if (step.line_end == LineEnd::NewLine) console.NewLine();
          } else if constexpr (std::is_same_v<Step, items::ProseRows>) {
            SetRole(console, step.role);
            for (const std::string& row : step.rows) PrintRow(console, row);
          } else if constexpr (std::is_same_v<Step, items::EmptyRows>) {
            MaybeSetRole(console, step.role);
            for (int i = 0; i < step.count; ++i) console.NewLine();
          } else if constexpr (std::is_same_v<Step, items::RoleSwitch>) {
            SetRole(console, step.role);
          } else if constexpr (std::is_same_v<Step, items::ColourSwitch>) {
            console.Color(step.foreground, step.background);
          } else if constexpr (std::is_same_v<Step, items::CursorPlace>) {
            Place(console, step.row, step.column, step.mark);
          } else if constexpr (std::is_same_v<Step, items::PauseStep>) {
            PagePause(console, step.blanks, step.text, step.question_mark, step.after);
          } else if constexpr (std::is_same_v<Step, items::ClearScreen>) {
            console.Cls();
          } else if constexpr (std::is_same_v<Step, items::Demonstration>) {
            step.run(course);
          } else {
            std::visit([&](const auto& question) { Exercise::Ask(console, question); },
                       step.question);
          }
        },
        item);
  }
}

void LessonScript::Run(Course& course) const {
  TextConsole& console = course.console;
  SetRole(console, TextRole::Explanation);
  console.Cls();
  TitleBox(console, title_row);
  for (int i = 0; i < empty_rows_after_title; ++i) console.NewLine();
  for (const Page& page : pages) Play(course, page);
  TestIntro(console, test);
  for (const Page& page : test.pages) Play(course, page);
  if (closing_box) ClosingBox(course, *closing_box, next_program);
}

int RunLessonProgram(const LessonScript& script, LineEditStyle style) {
  return RunCourseProgram(programs::kLessons.at(static_cast<std::size_t>(script.number - 1)), style,
                          [&script](Course& course) { script.Run(course); });
}

}  // namespace tavolin::lessons
