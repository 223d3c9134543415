// The exam's result: the number of errors gives a grade and a tip, shown on
// a framed result screen with the points; at 5 errors or fewer the user is
// offered the "Basic-Einsteiger-Zertifikat" on the printer.
#pragma once

#include <string>
#include <string_view>

#include "exam/exam_questions.h"
#include "runtime/course.h"
#include "runtime/page.h"
#include "runtime/printer.h"

namespace tavolin::exam {

struct Grade {
  std::string_view word;  // 14 characters, padded with blanks
  std::string_view tip;
};

class GradeTable {
 public:
  // The grade for 0 errors up to as many as there are questions.
  static const Grade& Lookup(int errors);
  // Whether the certificate is offered for `errors`.
  static bool OffersCertificate(int errors);
};

class ResultScreen {
 public:
  // Rows 1 to 21: the frame, in black on white, with the grade word inside.
  static pages::Page Frame(const Grade& grade);
  // Points, errors and tip in blue on white in their places in the frame.
  static pages::Page Entries(const ExamScore& score, const Grade& grade);
};

class Certificate {
 public:
  // The 38 lines of the certificate, one Printer::PrintLine each.
  static void Print(Printer& printer, const ExamScore& score, const Grade& grade);
};

// The answer to the certificate question, from the row as the screen-row
// editor reads it back (from the start column to the row's last non-blank
// character): the frame's right border, when it is the last character of
// the row, is not part of the answer; trailing blanks are dropped.
std::string AnswerBeforeBorder(std::string_view typed_row);

// The evaluation after the last question screen, up to the end of the
// program after a key press.
[[noreturn]] void ShowResult(Course& course, const ExamScore& score);

}  // namespace tavolin::exam
