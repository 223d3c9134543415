// The lesson skeleton: every lesson is one LessonScript run from start to end.
//
// A lesson runs in one fixed order: start-up (white page, title box), its
// pages, each a list of items that ends with a pause for Enter, the test
// (announcing prompt, red "Test" box, the test pages with their questions),
// and the closing box, where "q"/"Q" ends the lesson and anything else hands
// over to the next one. There is no way back and no way out before the box.
//
// A lesson is mostly data: its pages are tables of items
//   Row / Prose / Empty   text rows in a colour role (or the current colours)
//   SwitchTo / Colour     a role or a plain COLOR for the rows that follow
//   Locate                the cursor placed (and shown or hidden)
//   Demo                  statements the lesson really carries out there
//   Ask                   an exercise, a choice or a line-number quiz
//   Pause / Clear         "weiter mit -ENTER-" and the cleared screen
// and its own code is only what the demonstrations do.
//
// The colour roles are those the introduction page tells the user: black on
// white for explanations, blue on white for commands and listings, red on
// white for the tests. Background 15 shows as the PC's light grey.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/course.h"
#include "runtime/exercise.h"
#include "runtime/text_console.h"

namespace tavolin::lessons {

enum class TextRole { Explanation, Listing, Test };

// The short names the lesson tables use for the roles.
inline constexpr TextRole kText = TextRole::Explanation;
inline constexpr TextRole kListing = TextRole::Listing;
inline constexpr TextRole kTest = TextRole::Test;

// COLOR fg,15 of the role.
int RoleForeground(TextRole role);
void SetRole(TextConsole& console, TextRole role);

// The two one-character texts of every lesson: the quotation mark (CHR$(34))
// for example lines that show one, and the smiley (CHR$(2)) of the praise
// lines.
inline constexpr std::string_view QuoteChar{"\x22", 1};
inline constexpr std::string_view Smiley{"\x02", 1};

// Joins the pieces of one row: Cat(" 10 PRINT "_cp, QuoteChar, "Hallo"_cp, QuoteChar).
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::string out;
  (out.append(std::string_view(pieces)), ...);
  return out;
}

enum class CursorMark { Unchanged, Hide, Show };
// Whether a pause clears the screen after Enter (a graphics page, or the
// last screen before the exam, stays).
enum class AfterPause { Clear, Keep };

inline constexpr std::string_view kContinuePrompt = "weiter mit -ENTER-";

// --- items of a page ------------------------------------------------------------
namespace items {
struct TextRow {
  std::optional<TextRole> role;  // none: the current colours
  std::string text;
  LineEnd line_end;
};
struct ProseRows {
  TextRole role;
  std::vector<std::string> rows;
};
struct EmptyRows {
  std::optional<TextRole> role;
  int count;
};
struct RoleSwitch {
  TextRole role;
};
struct ColourSwitch {
  int foreground;
  int background;
};
struct CursorPlace {
  int row;
  int column;
  CursorMark mark;
};
struct PauseStep {
  int blanks;
  std::string text;
  QuestionMark question_mark;
  AfterPause after;
};
struct ClearScreen {};
struct Demonstration {
  std::function<void(Course&)> run;
};
struct Question {
  std::variant<Exercise, ChoiceExercise, LineNumberQuiz> question;
};
}  // namespace items

using Item = std::variant<items::TextRow, items::ProseRows, items::EmptyRows, items::RoleSwitch,
                          items::ColourSwitch, items::CursorPlace, items::PauseStep,
                          items::ClearScreen, items::Demonstration, items::Question>;
using Page = std::vector<Item>;

// A row in a role, then a line end.
Item Row(TextRole role, std::string_view text);
// A row in the current colours (graphics pages, colour tables).
Item Row(std::string_view text);
// A row in a role that the next item continues (no line end).
Item RowStay(TextRole role, std::string_view text);
// Explanatory rows written for this course, each beginning with one blank.
Item Prose(TextRole role, std::initializer_list<std::string_view> rows);
Item Empty(TextRole role, int count = 1);
// Empty rows in the current colours.
Item Empty(int count = 1);
Item SwitchTo(TextRole role);
Item Colour(int foreground, int background);
Item Locate(int row, int column, CursorMark mark = CursorMark::Unchanged);
// LessonScript::PagePause: `blanks` blanks before the text.
Item Pause(int blanks, std::string_view text = kContinuePrompt,
           QuestionMark question_mark = QuestionMark::None, AfterPause after = AfterPause::Clear);
Item Clear();
Item Demo(std::function<void(Course&)> run);
Item Ask(Exercise exercise);
Item Ask(ChoiceExercise exercise);
Item Ask(LineNumberQuiz quiz);

// --- the script -----------------------------------------------------------------
enum class ClosingBoxVariant {
  A,  // lessons 1 to 5: six empty rows, box on rows 7 to 10
  B,  // lesson 6: seven empty rows, box on rows 8 to 11, no line end
  C,  // lesson 7: nine empty rows, box on rows 10 to 13
};

inline constexpr std::string_view kTestTitleRow =
    " *                                       Test                                *";

struct LessonTest {
  struct Prompt {
    int blanks;
    std::string text;
  };
  // The red prompt that announces the test; none where the test page
  // follows the last page directly.
  std::optional<Prompt> prompt;
  std::string title_row = std::string(kTestTitleRow);
  int empty_rows = 1;
  // The test pages, cleared in TextRole::Test; their questions and pauses.
  std::vector<Page> pages;
};

struct LessonScript {
  int number = 0;
  std::string_view next_program;
  std::string title_row;
  int empty_rows_after_title = 2;
  std::vector<Page> pages;
  LessonTest test;
  // None: the lesson's last test page hands over by itself (lesson 8).
  std::optional<ClosingBoxVariant> closing_box;

  // The whole lesson; returns only for a script without closing box.
  void Run(Course& course) const;

  // Star row, title row, star row. The star row is a blank and 77
  // asterisks, filled with blanks to the title row's length.
  static void TitleBox(TextConsole& console, std::string_view title_row);
  // Numeric input with `blanks` blanks and the text as its prompt; the
  // number is thrown away. Then the screen is cleared (unless kept).
  static void PagePause(TextConsole& console, int blanks, std::string_view text,
                        QuestionMark question_mark = QuestionMark::None,
                        AfterPause after = AfterPause::Clear);
  // TextRole::Test, the announcing pause, the "Test" box and its empty rows.
  static void TestIntro(TextConsole& console, const LessonTest& test);
  // The last screen: "q" or "Q" ends the lesson, anything else runs
  // `next_program` (lektion3 ... lektion8, whose number the box names).
  [[noreturn]] static void ClosingBox(Course& course, ClosingBoxVariant variant,
                                      std::string_view next_program);
  // Carries out the items of one page in order.
  static void Play(Course& course, const Page& page);
};

// A lesson program: `script` run as the course program lektionN, N its
// number, with the lesson's line editor (lessons 2 to 7 edit in a buffer).
int RunLessonProgram(const LessonScript& script, LineEditStyle style = LineEditStyle::Buffer);

}  // namespace tavolin::lessons
