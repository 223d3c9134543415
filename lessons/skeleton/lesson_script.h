// The lesson skeleton: every lesson is one LessonScript run from start to end.
//
// A lesson runs in one fixed order: start-up (white page, title box), its
// pages, each a list of items that ends with a pause for Enter, the test
// (announcing prompt, red "Test" box, the test pages with their questions),
// and the closing box, where "q"/"Q" ends the lesson and anything else hands
// over to the next one. There is no way back and no way out before the box.
//
// A lesson is mostly data: its pages are tables of the runtime's page items
// (runtime/page.h, the vocabulary the menu, the exam and the reference are
// written in too), and its own code is only what the demonstrations do.
// The skeleton adds what only lessons have: F2, which opens the BASIC
// interpreter with the page's program (its listings' lines) typed in while
// the page waits, the test and the closing box.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/manifest.h"
#include "runtime/course.h"
#include "runtime/exercise.h"
#include "runtime/page.h"
#include "runtime/page_kit.h"
#include "runtime/text_console.h"

namespace tavolin::lessons {

// The lessons are written in the page vocabulary of the runtime.
using namespace tavolin::pages;

// The quotation mark as the lessons' rows write it: Cat(" 10 PRINT ", Q, "Hallo", Q).
inline constexpr std::string_view Q = QuoteChar;

// The prompt that announces the test in most lessons.
inline constexpr std::string_view kTestPrompt = "Drücken Sie -ENTER- für einen abschließenden Test"_cp;

// An exercise of a lesson's test: the question's rows before the prompt
// (most questions have none), the prompt the answer is typed after, the
// accepted answers, the praise line's form and the correction line.
Exercise TestExercise(std::initializer_list<std::string_view> lead_lines, std::string_view prompt,
                      std::initializer_list<std::string_view> accepted, const SuccessLineForm& praise,
                      std::string_view correction_line);

// The BASIC interpreter's direct mode on the lesson's console (lesson 1's
// practice, F2) until SYSTEM or Esc on an empty line, its SHELL and RUN
// "file" through the lesson's launcher; `typed_ahead` is typed in first.
void RunInterpreterSession(Course& course, std::string_view typed_ahead = {});

// --- the script -----------------------------------------------------------------
// The closing boxes, as the course manifest names them for each lesson:
//   A  lessons 1 to 5: six empty rows, box on rows 7 to 10
//   B  lesson 6: seven empty rows, box on rows 8 to 11, no line end
//   C  lesson 7: nine empty rows, box on rows 10 to 13
using ClosingBoxVariant = programs::ClosingBoxVariant;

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
  std::string title_row;
  int empty_rows_after_title = 2;
  std::vector<Page> pages;
  LessonTest test;
  // How the lesson ends after its test: the closing box, which offers the
  // successor (a lesson of the course, named in the box by its number);
  // without one, the lesson runs its successor (lesson 8: the exam) and
  // ends with it, or, with no successor either, simply ends.
  std::optional<ClosingBoxVariant> closing_box;
  std::string successor;

  // The whole lesson; returns only for a script with neither a closing
  // box nor a program to hand over to.
  void Run(Course& course) const;

  // TextRole::Test, the announcing pause, the "Test" box and its empty rows.
  static void TestIntro(TextConsole& console, const LessonTest& test);
  // The last screen: "q" or "Q" ends the lesson, anything else runs the
  // lesson `next` (whose number the box names).
  [[noreturn]] static void ClosingBox(Course& course, ClosingBoxVariant variant, std::string_view next);
  // Carries out the items of one page in order; while it waits, F2 opens
  // the interpreter with the page's program typed in.
  static void Play(Course& course, const Page& page);
};

// Builds a lesson's script and runs it as the program lektionN. A lesson
// program defines Lesson() below; the skeleton's main (lesson_main.cc) runs
// it:
//
//   LessonBuilder Lesson() {
//     return LessonBuilder(2)
//         .Pages({ProgramLines(), PrintStatement()})
//         .TestPrompt(14)
//         .TestPages({Exercises(), Quiz()});
//   }
//
// The title row, the closing box and the successor are the lesson's row of
// the course manifest (catalogue/manifest.h). Unless set, a lesson has two
// empty rows after its title box, the "Test" box of kTestTitleRow with one
// empty row after it, no test prompt, and the buffer line editor (lessons 2
// to 7).
class LessonBuilder {
 public:
  // The lesson of the course with `number`.
  explicit LessonBuilder(int number);
  // A lesson by its row, of the manifest or of its own (a lesson that is not
  // part of the course). A closing box offers the successor's number in the
  // course; without a box the lesson runs its successor after the test.
  explicit LessonBuilder(const programs::CourseLesson& lesson);

  LessonBuilder& EmptyRowsAfterTitle(int count);
  LessonBuilder& Pages(std::vector<Page> pages);
  // The red prompt that announces the test: `blanks` blanks, then the text.
  LessonBuilder& TestPrompt(int blanks, std::string_view text = kTestPrompt);
  LessonBuilder& TestTitle(std::string_view title_row);
  LessonBuilder& EmptyRowsAfterTestTitle(int count);
  LessonBuilder& TestPages(std::vector<Page> pages);
  // The line editor of the lesson's inputs.
  LessonBuilder& LineEditor(LineEditStyle style);

  const LessonScript& script() const { return script_; }
  // The lesson as the course program of its row (lektionN).
  int Run() const;

 private:
  LessonScript script_;
  std::string program_;
  LineEditStyle style_ = LineEditStyle::Buffer;
};

// The lesson of this program, defined by each lesson program and run by the
// skeleton's main.
LessonBuilder Lesson();

}  // namespace tavolin::lessons
