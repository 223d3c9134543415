/*
 * Turns a lesson's tables into a running program. LessonBuilder fills a LessonScript, first from
 * the manifest row and then from its setters, and hands it to RunCourseProgram, whose callback
 * plays the script on a Course. From there control runs through the pages, the test and the
 * closing box or successor, where the launcher takes over. While a page plays, a ProgramOffer ties
 * F2 to the PageProgram that PlayPage receives, and the key opens an interpreter session on the
 * same console. Since that console is shared, the text role is set before the clearing or printing
 * that depends on it.
 */
#include "lessons/skeleton/lesson_script.h"

#include <array>
#include <string>
#include <utility>

#include "basic/devices.h"
#include "basic/interpreter.h"
#include "machine/pc_keyboard.h"
#include "runtime/screen_loan.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The closing boxes as the lessons draw them. In the second and third rows
// "#" stands for the number of the next lesson.
struct ClosingBoxLayout {
  // The cursor position is absolute while the box is placed by the empty rows before it, so the
  // two must agree: cursor_row is empty_rows + 3, the box's third row, in each layout (6 and 9, 7
  // and 10, 9 and 12).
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

// Column 65 is the cell right after the full stop of the third row; the one-blank prompt fills it,
// so the answer starts in column 66.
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

// The colon of the third row is in column 52 and the cursor goes to 54. The gap is already in the
// position, so the prompt is empty.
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

// The colon is in column 46 and the cursor goes to 47; the blank of the prompt makes the gap
// before the answer.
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

// Without a default case a compiler can warn about a variant that is not handled. C leaves the
// switch for the final return, so each path yields a layout; the references stay valid because the
// layouts are static.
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

}  // namespace

// --- items ------------------------------------------------------------------------

Exercise TestExercise(std::initializer_list<std::string_view> lead_lines, std::string_view prompt,
                      std::initializer_list<std::string_view> accepted, const SuccessLineForm& praise,
                      std::string_view correction_line) {
  // The arrays behind the initializer lists last only as long as the call, so their elements are
  // put into the exercise here.
  Exercise exercise;
  exercise.lead_lines.assign(lead_lines.begin(), lead_lines.end());
  exercise.prompt = std::string(prompt);
  exercise.accepted.assign(accepted.begin(), accepted.end());
  exercise.success_line = SuccessLine(praise);
  exercise.correction_line = std::string(correction_line);
  return exercise;
}
// --- the script -------------------------------------------------------------------

void RunInterpreterSession(Course& course, std::string_view typed_ahead) {
  // A new interpreter for each session: no program lines or variables remain from an earlier F2.
  basic::Interpreter basic(course.console);
  // SHELL and RUN "file" start programs through the lesson's launcher.
  basic::ConnectLauncher(basic, course.launcher);
  // Queued before RunSession, which reads the keys as if the learner had typed them.
  if (!typed_ahead.empty()) course.console.TypeAhead(typed_ahead);
  basic.RunSession(basic::EscapeEnds::OnEmptyLine);
}

void LessonScript::TestIntro(TextConsole& console, const LessonTest& test) {
  // Set before either branch, so the prompt or the cleared screen already has the test's colours.
  SetRole(console, TextRole::Test);
  if (test.prompt) {
    PagePause(console, test.prompt->blanks, test.prompt->text);
  } else {
    console.Cls();
  }
  TitleBox(console, test.title_row);
  for (int i = 0; i < test.empty_rows; ++i) console.NewLine();
}

void LessonScript::ClosingBox(Course& course, ClosingBoxVariant variant, std::string_view next) {
  TextConsole& console = course.console;
  const ClosingBoxLayout& layout = Layout(variant);
  // Looked up first: a lesson that offers no lesson of the course fails
  // before it draws a box that names one.
  const int next_number = programs::LessonRow(programs::LessonNumber(next)).number;
  // The screen is not cleared here; these rows only move the box down to where the layout's cursor
  // position expects it.
  for (int i = 0; i < layout.empty_rows; ++i) console.NewLine();
  SetRole(console, TextRole::Explanation);
  for (std::string_view row : layout.rows) {
    std::string text(row);
    // Rows without "#" are printed as they are. With lesson 2 next, "Lektion #" becomes "Lektion
    // 2"; one digit for one character keeps the right border in line.
    if (const auto mark = text.find('#'); mark != std::string::npos) {
      text.replace(mark, 1, std::to_string(next_number));
    }
    PrintRow(console, text);
  }
  PlaceCursor(console, layout.cursor_row, layout.cursor_column, layout.mark);
  const std::string answer = console.LineInput(layout.prompt, layout.line_end);
  for (std::string_view quit : layout.quit_answers) {
    // The match is exact, so plain Enter or "q" with a blank after it goes on to the next lesson.
    // The loop has no break because it relies on End not returning.
    if (answer == quit) course.launcher.End();
  }
  // Must not return either: ClosingBox is declared [[noreturn]], and running off its end would be
  // undefined.
  course.launcher.Run(next);
}

namespace {

// What F2 types for a program: NEW, then each numbered line with Enter, as
// the learner would; a direct statement is typed last and not run, so it
// stands on the edit line until Enter (of several, the last).
std::string TypedProgram(const PageProgram& program) {
  // For the lines "10 BEEP" and "PRINT 1" the result is "NEW\r10 BEEP\rPRINT 1", where \r is the
  // Enter key. NEW comes first so that the lines enter an empty program.
  std::string typed = "NEW\r";
  std::string direct;
  for (const std::string& line : program.lines()) {
    // Needs a line that is not empty, since front() is undefined on an empty string. The digit
    // must be the very first character; after a leading blank the line would count as direct.
    if (line.front() >= '0' && line.front() <= '9') {
      typed += line;
      typed += '\r';
    } else {
      direct = line;
    }
  }
  return typed + direct;
}

KeyTaken TryProgram(Course& course, const PageProgram& program) {
  // Declines the key when the page has shown no program so far, and leaves the screen untouched.
  if (program.Empty()) return KeyTaken::No;
  TextConsole& console = course.console;
  // Taken before the role and the screen change, and held until the session has ended.
  const ScreenLoan loan(console);
  // In the colours of lesson 1's practice: what BASIC prints, blue on white.
  SetRole(console, TextRole::Listing);
  console.Cls();
  RunInterpreterSession(course, TypedProgram(program));
  return KeyTaken::Yes;
}

// F2 while a page waits: the page's program in the interpreter.
class ProgramOffer {
 public:
  ProgramOffer(Course& course, const PageProgram& program) : console_(course.console) {
    // The handler keeps references, not copies: it is set while the program is still empty and
    // reads whatever lines are there when F2 is pressed. Course and program must therefore outlive
    // this object.
    console_.SetKeyHandler(machine::WordOf(machine::ExtendedKey::F2),
                           [&course, &program] { return TryProgram(course, program); });
  }
  // Removes the handler before the program it refers to goes away.
  ~ProgramOffer() { console_.ClearKeyHandler(); }
  ProgramOffer(const ProgramOffer&) = delete;
  ProgramOffer& operator=(const ProgramOffer&) = delete;

 private:
  TextConsole& console_;
};

}  // namespace

void LessonScript::Play(Course& course, const Page& page) {
  // Declared before the offer, so it is destroyed after it and the handler never refers to a dead
  // program. Each page starts with an empty one.
  PageProgram program;
  const ProgramOffer offer(course, program);
  PlayPage(course, page, program);
}

void LessonScript::Run(Course& course) const {
  TextConsole& console = course.console;
  SetRole(console, TextRole::Explanation);
  console.Cls();
  TitleBox(console, title_row);
  for (int i = 0; i < empty_rows_after_title; ++i) console.NewLine();
  // Leaves out the last page: of four pages it plays 0 to 2. Writing i + 1 < size() avoids size()
  // - 1, which would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < pages.size(); ++i) Play(course, pages[i]);
  {
    // The last page's pause is the test's announcing prompt: F2 offers the
    // page's program there too.
    PageProgram program;
    const ProgramOffer offer(course, program);
    // back() is undefined on an empty list; a lesson without pages goes straight to the test's
    // introduction.
    if (!pages.empty()) PlayPage(course, pages.back(), program);
    TestIntro(console, test);
  }
  for (const Page& page : test.pages) Play(course, page);
  // Does not return, so the successor below is run only by a lesson without a box.
  if (closing_box) ClosingBox(course, *closing_box, successor);
  if (!successor.empty()) course.launcher.Run(successor);
}

// --- the builder ------------------------------------------------------------------

LessonBuilder::LessonBuilder(int number) : LessonBuilder(programs::LessonRow(number)) {}

// The row's texts are copied into strings, so the builder does not depend on the row afterwards.
LessonBuilder::LessonBuilder(const programs::CourseLesson& lesson) : program_(lesson.program) {
  script_.number = lesson.number;
  script_.title_row = std::string(lesson.title_row);
  script_.closing_box = lesson.closing_box;
  script_.successor = std::string(lesson.successor);
}

LessonBuilder& LessonBuilder::EmptyRowsAfterTitle(int count) {
  script_.empty_rows_after_title = count;
  return *this;
}

LessonBuilder& LessonBuilder::Pages(std::vector<Page> pages) {
  script_.pages = std::move(pages);
  return *this;
}

LessonBuilder& LessonBuilder::TestPrompt(int blanks, std::string_view text) {
  // Setting the prompt is also what makes TestIntro wait; without this call it clears the screen
  // at once.
  script_.test.prompt = LessonTest::Prompt{blanks, std::string(text)};
  return *this;
}

LessonBuilder& LessonBuilder::TestTitle(std::string_view title_row) {
  script_.test.title_row = std::string(title_row);
  return *this;
}

LessonBuilder& LessonBuilder::EmptyRowsAfterTestTitle(int count) {
  script_.test.empty_rows = count;
  return *this;
}

LessonBuilder& LessonBuilder::TestPages(std::vector<Page> pages) {
  script_.test.pages = std::move(pages);
  return *this;
}

LessonBuilder& LessonBuilder::LineEditor(LineEditStyle style) {
  style_ = style;
  return *this;
}

int LessonBuilder::Run() const {
  // The callback refers to this builder, which must live until the program ends; in main the
  // temporary does, up to the end of the return expression.
  return RunCourseProgram(program_, style_,
                          [this](Course& course) { script_.Run(course); });
}

}  // namespace tavolin::lessons
