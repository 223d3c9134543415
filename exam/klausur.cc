#include "catalogue/programs.h"
#include "exam/exam_questions.h"
#include "exam/exam_result.h"

namespace {

void FinalExam(tavolin::Course& course) {
  const tavolin::exam::ExamScore score = tavolin::exam::AskExamQuestions(course);
  tavolin::exam::ShowResult(course, score);
}

}  // namespace

int main() {
  return tavolin::RunCourseProgram(tavolin::programs::kExam, tavolin::LineEditStyle::ScreenRow, FinalExam);
}
