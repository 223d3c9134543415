// The final exam's questions: 14 BASIC statements to type, on three screens,
// each answered at once with the praise line or " Leider Falsch !!!". The
// right answer is never shown and no question is asked twice.
#pragma once

#include "runtime/course.h"

namespace tavolin::exam {

// Right and wrong answers; every question adds one to exactly one of them.
struct ExamScore {
  int points = 0;
  int errors = 0;
};

// The number of questions, the most points the exam gives.
int QuestionCount();

// Asks every question and counts the answers. Ends with the screen
// cleared in black on white.
ExamScore AskExamQuestions(Course& course);

}  // namespace tavolin::exam
