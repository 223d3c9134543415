#include "runtime/exercise.h"

#include <algorithm>

#include "runtime/text.h"

namespace tavolin {
namespace {

void PrintLeadLines(TextConsole& console, const std::vector<std::string>& lead_lines) {
  for (const std::string& line : lead_lines) PrintRow(console, line);
}

// The feedback row with its surrounding empty rows.
Verdict Feedback(TextConsole& console, Verdict verdict, const std::string& success_line,
                 const std::string& correction_line, BlankRow before = BlankRow::Print,
                 BlankRow after = BlankRow::Print) {
  if (before == BlankRow::Print) console.NewLine();
  PrintRow(console, verdict == Verdict::Right ? success_line : correction_line);
  if (after == BlankRow::Print) console.NewLine();
  return verdict;
}

}  // namespace

std::string SuccessLine(const SuccessLineForm& form) {
  const std::string smiley = TextConsole::Chr(2);
  return Blanks(form.leading_blanks) + smiley + std::string(form.centre) + smiley +
         Blanks(form.trailing_blanks);
}

Verdict Exercise::Ask(TextConsole& console, const Exercise& exercise) {
  PrintLeadLines(console, exercise.lead_lines);
  const std::string answer = console.LineInput(exercise.prompt);
  // Exact comparison: nothing trimmed or folded; the line editor alone
  // decides what reaches it.
  const bool right = std::find(exercise.accepted.begin(), exercise.accepted.end(), answer) !=
                     exercise.accepted.end();
  return Feedback(console, right ? Verdict::Right : Verdict::Wrong, exercise.success_line,
                  exercise.correction_line, exercise.blank_before_feedback,
                  exercise.blank_after_feedback);
}

Verdict Exercise::Ask(TextConsole& console, const ChoiceExercise& exercise) {
  PrintLeadLines(console, exercise.lead_lines);
  const float answer = console.Input(exercise.prompt);
  const bool right = answer == static_cast<float>(exercise.expected);
  return Feedback(console, right ? Verdict::Right : Verdict::Wrong, exercise.success_line,
                  exercise.correction_line);
}

Verdict Exercise::Ask(TextConsole& console, const LineNumberQuiz& quiz) {
  PrintLeadLines(console, quiz.lead_lines);
  const std::vector<float> typed = console.Input(quiz.prompt, quiz.question_mark, 3);
  // Each typed number must be one of the faulty lines. As in the course's
  // own check, the same right number typed three times passes.
  const auto expected = [&](float number) {
    return std::any_of(quiz.expected.begin(), quiz.expected.end(),
                       [&](int line) { return static_cast<float>(line) == number; });
  };
  const bool right = std::all_of(typed.begin(), typed.end(), expected);
  return Feedback(console, right ? Verdict::Right : Verdict::Wrong, quiz.success_line,
                  quiz.correction_line);
}

}  // namespace tavolin
