// The final exam `klausur` from the keyboard: the 14 questions with their
// accepted and rejected answers, the three question screens, the scores, the
// grades and the result screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "tests/exam_session.h"

namespace tavolin::exam_testing {
namespace {

struct AnswerCase {
  int question;  // 1 to 14
  std::string typed;
  bool right;
};

// Accepted answers and the near misses that must be rejected. The screen-row
// editor drops trailing blanks, so an answer with blanks after it counts as
// without them; a leading blank, a blank more inside, or a letter in the
// wrong case makes it wrong.
const std::vector<AnswerCase> kAnswerCases = {
    {1, R"(SAVE "PROGRAMM",A)", true},     {1, R"(SAVE "programm",a)", true},
    {1, R"(save "programm",a)", true},     {1, R"(save"programm",a)", true},
    {1, R"(SAVE"programm",a)", true},      {1, R"(SAVE"PROGRAMM",A)", true},
    {1, R"(save "PROGRAMM",A)", false},    {1, R"(SAVE "PROGRAMM",a)", false},
    {1, R"(save "programm")", false},      {1, "", false},
    {2, "delete 100-150", true},           {2, "DELETE 100-150", true},
    {2, "Delete 100-150", false},          {2, "delete 100 - 150", false},
    {3, "WIDTH 40", true},                 {3, "width 40", true},
    {3, "WIDTH40", false},                 {3, "Width 40", false},
    {4, "GOSUB 500", true},                {4, "gosub 500", true},
    {4, "GOSUB 500   ", true},             {4, "GOTO 500", false},
    {5, "SWAP a%,b%", true},               {5, "swap a%,b%", true},
    {5, "SWAP A%,B%", true},               {5, "swap A%,B%", true},
    {5, "SWAP a%, b%", false},             {5, "Swap a%,b%", false},
    {6, "X$=RIGHT$(strasse$,2)", true},    {6, "X$=RIGHT$(STRASSE$,2)", true},
    {6, "x$=right$(strasse$,2)", true},    {6, "x$=RIGHT$(strasse$,2)", true},
    {6, "x$=right$(STRASSE$,2)", false},   {6, "x$=LEFT$(strasse$,2)", false},
    {7, "laenge=LEN(adresse$)", true},     {7, "laenge=len(adresse$)", true},
    {7, "LAENGE=LEN(ADRESSE$)", true},     {7, "LAENGE=len(adresse$)", false},
    {8, "LCOPY", true},                    {8, "lcopy", true},
    {8, "Lcopy", false},                   {8, "LPRINT", false},
    {9, "x$=inkey$", true},                {9, "X$=INKEY$", true},
    {9, "x$=INKEY$", true},                {9, "X$=inkey$", true},
    {9, "x$ = inkey$", false},             {9, "x$=Inkey$", false},
    {10, "FILES", true},                   {10, "files", true},
    {10, "FILES *.*", false},              {10, "Files", false},
    {11, R"(KILL "info.txt")", true},      {11, R"(kill "info.txt")", true},
    {11, "KILL info.txt", false},          {11, R"(KILL "INFO.TXT")", false},
    {12, "beep", true},                    {12, "BEEP", true},
    {12, "BEEP  ", true},                  {12, " BEEP", false},
    {12, "Beep", false},                   {13, "play musik$", true},
    {13, "PLAY MUSIK$", true},             {13, "PLAY musik$", true},
    {13, "play MUSIK$", false},            {14, R"(mkdir "tavolin")", true},
    {14, R"(MKDIR "TAVOLIN")", true},      {14, R"(MKDIR "tavolin")", true},
    {14, R"(mkdir "TAVOLIN")", false},     {14, "MKDIR tavolin", false},
};

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// `row` (UTF-8) with `text` written over it from `column`, trailing blanks
// dropped: how the result screen's fields fill in its frame.
std::string Overlay(const std::string& row, int column, const std::string& text) {
  std::vector<std::string> cells;
  for (std::size_t pos = 0; pos < row.size();) {
    const std::size_t start = pos;
    machine::DecodeUtf8(row, pos);
    cells.push_back(row.substr(start, pos - start));
  }
  cells.resize(80, " ");
  std::size_t place = static_cast<std::size_t>(column - 1);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    machine::DecodeUtf8(text, pos);
    cells[place++] = text.substr(start, pos - start);
  }
  std::string out;
  for (const auto& cell : cells) out += cell;
  return WithoutTrailingBlanks(out);
}

std::string Number(int value) { return " " + std::to_string(value) + " "; }

// Checks one question screen while its pause waits.
void ExpectQuestionScreen(CourseRun& run, int screen, const std::array<std::string, 14>& answers,
                          const std::array<bool, 14>& right) {
  std::map<int, std::string> expected;
  if (screen == 0) {
    expected[1] = expected[3] = " " + std::string(77, '*');
    expected[2] = " *                               ABSCHLUßPRÜFUNG                             *";
  }
  for (std::size_t q = 0; q < kQuestions.size(); ++q) {
    const QuestionLayout& layout = kQuestions[q];
    if (layout.screen != screen) continue;
    if (!layout.lead_line.empty()) expected[layout.lead_row] = layout.lead_line;
    expected[layout.prompt_row] = WithoutTrailingBlanks(layout.prompt + answers[q]);
    expected[layout.verdict_row] = right[q] ? Praise(layout.praise_blanks) : kWrongVerdict;
  }
  expected[kPauses[static_cast<std::size_t>(screen)].row] = PauseRow(screen);
  for (int row = 1; row <= 25; ++row) {
    const std::string want = expected.count(row) ? expected[row] : "";
    EXPECT_EQ(run.RowText(row), want) << "screen " << screen + 1 << ", row " << row << "\n"
                                      << run.ScreenWithAttributes();
  }
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(run.Attribute(row, column), 0x70) << "screen " << screen + 1 << ", row " << row << " column "
                                                  << column << "\n"
                                                  << run.ScreenWithAttributes();
    }
  }
  const auto& pause = kPauses[static_cast<std::size_t>(screen)];
  EXPECT_EQ(run.Cursor(), std::make_pair(pause.row, pause.blanks + 19));
}

TEST(ExamTest, EachQuestionAcceptsExactlyItsListedAnswers) {
  // Every run answers all 14 questions, taking the next case of each; a
  // question whose cases are used up gets an empty answer (wrong).
  std::array<std::vector<AnswerCase>, 14> by_question;
  for (const AnswerCase& c : kAnswerCases) by_question[static_cast<std::size_t>(c.question - 1)].push_back(c);
  std::size_t runs = 0;
  for (const auto& cases : by_question) runs = std::max(runs, cases.size());
  for (std::size_t k = 0; k < runs; ++k) {
    SCOPED_TRACE("run " + std::to_string(k + 1));
    std::array<std::string, 14> answers;
    std::array<bool, 14> right{};
    int points = 0;
    for (std::size_t q = 0; q < 14; ++q) {
      if (k < by_question[q].size()) {
        answers[q] = by_question[q][k].typed;
        right[q] = by_question[q][k].right;
      }
      points += right[q];
    }
    CourseRun run("klausur");
    AnswerExam(run, answers, [&](int screen) { ExpectQuestionScreen(run, screen, answers, right); });
    EXPECT_EQ(WithoutTrailingBlanks(run.Text(6, 18, 4)), WithoutTrailingBlanks(Number(points)))
        << run.ScreenWithAttributes();
    EXPECT_EQ(WithoutTrailingBlanks(run.Text(6, 62, 4)), WithoutTrailingBlanks(Number(14 - points)));
  }
}

TEST(ExamTest, QuestionNineHasItsVerdictDirectlyUnderItsAnswer) {
  CourseRun run("klausur");
  AnswerExam(run, kRightAnswers, [&](int screen) {
    if (screen != 1) return;
    EXPECT_EQ(run.RowText(21), " werden : x$=inkey$");
    EXPECT_EQ(run.RowText(22), Praise(29));
    EXPECT_EQ(run.RowText(23), "");
  });
}

TEST(ExamTest, PausesAcceptAnyTextAndGoOn) {
  CourseRun run("klausur");
  ASSERT_TRUE(run.WaitForInput());
  for (int q = 0; q < 4; ++q) {
    run.TypeLine(kRightAnswers[static_cast<std::size_t>(q)]);
    ASSERT_TRUE(run.WaitForInput());
  }
  run.TypeLine("weiter bitte 42");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), WithoutTrailingBlanks(kQuestions[4].prompt)) << run.ScreenWithAttributes();
  EXPECT_EQ(run.Cursor(), std::make_pair(2, 62));
}

// --- the result screen -------------------------------------------------------

struct GradeCase {
  int errors;
  std::string grade_word;
  std::string tip;
  bool certificate_offered;
};

const std::vector<GradeCase> kGradeCases = {
    {0, "ausgezeichnet ", "Sie sollten sich auf jeden Fall weiter mit Basic beschäftigen.", true},
    {1, "gut           ", "Ich kann Ihnen nur empfehlen, sich weiter mit Basic zu beschäftigen.", true},
    {3, "gut           ", "Ich kann Ihnen nur empfehlen, sich weiter mit Basic zu beschäftigen.", true},
    {4, "nicht schlecht", "Mit ein wenig Übung könnten Sie ein brauchbarer Programmierer werden.", true},
    {5, "nicht schlecht", "Mit ein wenig Übung könnten Sie ein brauchbarer Programmierer werden.", true},
    {6, "ausreichend   ", "üben, üben, üben", false},
    {7, "ausreichend   ", "üben, üben, üben", false},
    {8, "mangelhaft    ", "Am besten, Sie wiederholen diesen Kurs.", false},
    {14, "mangelhaft    ", "Am besten, Sie wiederholen diesen Kurs.", false},
};

const std::string kCertificateQuestionRow =
    " ║     Wollen Sie Ihr Einsteiger-Zertifikat ausdrucken lassen ( j / n )      ║";
const std::string kEndRow = Overlay(FrameRow(), 5, "                          ENDE mit beliebiger Taste                   ");

// The 21 rows of the result frame for `score`, as the user sees them with
// points, errors and tip filled in; row 19 as the frame draws it.
std::vector<std::string> ResultRows(int points, int errors, const GradeCase& grade) {
  const std::string split = " ╠" + [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "═";
    return s;
  }();
  std::string split_top = split + "╦";
  std::string split_bottom = split + "╩";
  for (int i = 0; i < 34; ++i) {
    split_top += "═";
    split_bottom += "═";
  }
  split_top += "╣";
  split_bottom += "╣";
  std::string score_row = " ║     Punkte :       von  14             ║        Fehler :                  ║";
  score_row = Overlay(Overlay(score_row, 18, Number(points)), 62, Number(errors));
  const std::string tip_row = Overlay(FrameRow(), 7, grade.tip);
  return {
      Edge("╔", "╗"),
      FrameRow(),
      " ║                              A U S W E R T U N G                          ║",
      FrameRow(),
      split_top,
      score_row,
      split_bottom,
      FrameRow(),
      " ║     Bewertung :  " + grade.grade_word + std::string(43, ' ') + "║",
      FrameRow(),
      Edge("╠", "╣"),
      FrameRow(),
      " ║    Tip :                                                                  ║",
      FrameRow(),
      tip_row,
      FrameRow(),
      Edge("╠", "╣"),
      FrameRow(),
      FrameRow(),
      FrameRow(),
      Edge("╚", "╝"),
  };
}

void ExpectResultScreen(CourseRun& run, int errors, const GradeCase& grade, const std::string& row19) {
  std::vector<std::string> rows = ResultRows(14 - errors, errors, grade);
  rows[18] = row19;
  for (int row = 1; row <= 24; ++row) {
    const std::string want = row <= 21 ? rows[static_cast<std::size_t>(row - 1)] : "";
    EXPECT_EQ(run.RowText(row), want) << errors << " errors, row " << row << "\n" << run.ScreenWithAttributes();
  }
}

// Blue on white where the exam filled in, black on white everywhere else.
void ExpectResultColours(CourseRun& run, int errors, const GradeCase& grade) {
  const int points_length = 14 - errors >= 10 ? 4 : 3;
  const int errors_length = errors >= 10 ? 4 : 3;
  const int tip_length = static_cast<int>(machine::Utf8ToCp437(grade.tip).size());
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool blue = (row == 6 && column >= 18 && column < 18 + points_length) ||
                        (row == 6 && column >= 62 && column < 62 + errors_length) ||
                        (row == 15 && column >= 7 && column < 7 + tip_length);
      ASSERT_EQ(run.Attribute(row, column), blue ? 0x71 : 0x70)
          << errors << " errors, row " << row << " column " << column << "\n"
          << run.ScreenWithAttributes();
    }
  }
}

TEST(ExamResultTest, GradeBoundaries) {
  for (const GradeCase& grade : kGradeCases) {
    SCOPED_TRACE(std::to_string(grade.errors) + " errors");
    CourseRun run("klausur");
    AnswerExam(run, AnswersWithErrors(grade.errors));
    if (grade.certificate_offered) {
      ExpectResultScreen(run, grade.errors, grade, kCertificateQuestionRow);
      EXPECT_EQ(run.Cursor(), std::make_pair(19, 73));
      EXPECT_TRUE(run.CursorVisible());
      run.TypeLine("n");
      ASSERT_TRUE(run.WaitForInput());
    }
    // Without the offer the end line follows at once.
    ExpectResultScreen(run, grade.errors, grade, kEndRow);
    ExpectResultColours(run, grade.errors, grade);
    EXPECT_EQ(run.Cursor(), std::make_pair(20, 1));
    EXPECT_FALSE(run.Ended());
  }
}

TEST(ExamResultTest, AllRightAndAllEmpty) {
  {
    CourseRun run("klausur");
    AnswerExam(run, kRightAnswers);
    EXPECT_EQ(run.Text(6, 18, 4), " 14 ");
    EXPECT_EQ(run.Text(6, 62, 3), " 0 ");
    EXPECT_EQ(run.RowText(19), kCertificateQuestionRow);
  }
  {
    CourseRun run("klausur");
    AnswerExam(run, AnswersWithErrors(14));
    EXPECT_EQ(run.Text(6, 18, 3), " 0 ");
    EXPECT_EQ(run.Text(6, 62, 4), " 14 ");
    EXPECT_EQ(run.RowText(9), " ║     Bewertung :  mangelhaft" + std::string(47, ' ') + "║");
    EXPECT_EQ(run.RowText(19), kEndRow) << run.ScreenWithAttributes();
  }
}

TEST(ExamResultTest, AnyKeyEndsTheExamAndTheFrameStays) {
  CourseRun run("klausur");
  AnswerExam(run, AnswersWithErrors(9));
  const std::string before = run.Screen();
  run.Type("x");
  ASSERT_TRUE(run.WaitForEnd());
  // The key is taken and not shown; the screen is not cleared.
  EXPECT_EQ(run.Screen(), before);
  EXPECT_EQ(run.RowText(19), kEndRow);
  EXPECT_EQ(run.RowText(21), Edge("╚", "╝"));
}

TEST(ExamResultTest, ALongCertificateAnswerStaysPartlyVisibleUnderTheEndLine) {
  CourseRun run("klausur");
  AnswerExam(run, kRightAnswers);
  run.TypeLine("nein");
  ASSERT_TRUE(run.WaitForInput());
  // The end line covers columns 5 to 74; the answer began in column 73.
  EXPECT_EQ(run.Text(19, 73, 6), "  in ║") << run.ScreenWithAttributes();
  EXPECT_EQ(run.Text(19, 31, 25), "ENDE mit beliebiger Taste");
}

TEST(ExamResultTest, ExamStartedFromAParentReturnsToIt) {
  // As lesson 8 does: a course program shells the exam and goes on after it.
  testing::ProgramFolder folder;
  folder.Add("klausur");
  const std::string probe = std::string(TAVOLIN_TEST_HELPER_FOLDER) + "/probe";
  ASSERT_EQ(link(probe.c_str(), (folder.path() + "/parent").c_str()), 0);
  testing::RunOptions options;
  options.program_folder = folder.path();
  options.environment = {{"PROBE_CHILD", "klausur"}};
  CourseRun run("parent", options);
  AnswerExam(run, AnswersWithErrors(6));
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"parent", "klausur"}));
  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  EXPECT_EQ(run.RowText(19), kEndRow);
  EXPECT_EQ(run.RowText(20), Overlay(FrameRow(), 1, "BACK> "));
}

}  // namespace
}  // namespace tavolin::exam_testing
