// The exercise check: the course's tests ask for a typed BASIC statement (or
// a number) and answer at once with a praise line or a correction line.
//
// Three forms share one shape on the screen: the lead lines of the question,
// the row with the prompt and the typed answer, an empty row, the feedback
// row, an empty row. The next question starts right below. An answer is asked
// once; nothing is stored and there is no second try.
//   Exercise        a line of text, compared exactly (case and blanks as the
//                   console's line editor returns them) with each accepted
//                   answer in turn;
//   ChoiceExercise  one number, the number of the right choice;
//   LineNumberQuiz  three numbers on one line, the faulty lines of a listing,
//                   in any order.
// Everything is printed in the caller's current colours, so the typed answer
// is echoed in the colour of the test page.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text_console.h"

namespace tavolin {

enum class Verdict { Wrong, Right };

// Whether one of the empty rows around the feedback is printed. A few
// questions of the course leave one out, so the feedback follows directly.
enum class BlankRow { Print, Omit };

struct ChoiceExercise;
struct LineNumberQuiz;

struct Exercise {
  // Rows printed before the prompt, for a question longer than one row.
  std::vector<std::string> lead_lines;
  // The question or its last part; the answer is typed right after it.
  std::string prompt;
  // Every form of the answer that counts as right.
  std::vector<std::string> accepted;
  std::string success_line;
  std::string correction_line;
  BlankRow blank_before_feedback = BlankRow::Print;
  BlankRow blank_after_feedback = BlankRow::Print;

  // Shows the question, reads the answer, prints the feedback.
  static Verdict Ask(TextConsole& console, const Exercise& exercise);
  static Verdict Ask(TextConsole& console, const ChoiceExercise& exercise);
  static Verdict Ask(TextConsole& console, const LineNumberQuiz& quiz);
};

struct ChoiceExercise {
  // The question and its numbered choices.
  std::vector<std::string> lead_lines;
  std::string prompt;
  int expected = 0;
  std::string success_line;
  std::string correction_line;
};

struct LineNumberQuiz {
  std::vector<std::string> lead_lines;
  std::string prompt;
  QuestionMark question_mark = QuestionMark::None;
  std::array<int, 3> expected{};
  std::string success_line;
  std::string correction_line;
};

// A praise line: leading blanks, the smiley (code 2), the centre text, the
// smiley, then trailing blanks.
struct SuccessLineForm {
  int leading_blanks;
  std::string_view centre;
  int trailing_blanks;
};

std::string SuccessLine(const SuccessLineForm& form);

// The praise lines of the lessons' tests. Lesson 5's exercises are counted
// in the order asked: four text exercises, the choice, one more text one.
namespace success_lines {
inline constexpr SuccessLineForm kLesson2Exercise{17, "     R I C H T I G     ", 1};
inline constexpr SuccessLineForm kLesson2Quiz{9, "            R I C H T I G           ", 1};
inline constexpr SuccessLineForm kLesson3Exercise{24, "      R I C H T I G     ", 2};
inline constexpr SuccessLineForm kLesson3Quiz{26, "   Alles  R I C H T I G   ", 1};
inline constexpr SuccessLineForm kLesson4Exercise{21, "    R I C H T I G    ", 0};
inline constexpr SuccessLineForm kLesson5Exercise1{24, "   R I C H T I G   ", 0};
inline constexpr SuccessLineForm kLesson5Exercises2To4{23, "   R I C H T I G   ", 0};
inline constexpr SuccessLineForm kLesson5Choice{25, "    R I C H T I G   ", 0};
inline constexpr SuccessLineForm kLesson5Exercise6{28, "   R I C H T I G   ", 0};
inline constexpr SuccessLineForm kLesson6Exercise1{30, "    R I C H T I G    ", 0};
inline constexpr SuccessLineForm kLesson6Exercises2To4{29, "    R I C H T I G    ", 0};
inline constexpr SuccessLineForm kLesson7Exercises1To3{24, "   R I C H T I G   ", 0};
inline constexpr SuccessLineForm kLesson7Exercise4{25, "   R I C H T I G   ", 0};
}  // namespace success_lines

}  // namespace tavolin
