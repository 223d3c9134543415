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

}  // namespace tavolin
