// The result screen keeps the frame of the exam's evaluation: points and
// errors in the two halves of row 6, the grade in row 9, the tip in row 15,
// and in row 19 first the certificate question, then "ENDE mit beliebiger
// Taste". The program ends on a key with the frame left on the screen.
//
// The certificate question is typed on row 19 of the frame, whose right
// border stands in column 78. The screen-row editor reads the answer back
// from the whole row, so a typed "j" comes back as "j    ║" and could never
// match. The border is therefore not counted as part of the answer while it
// is the last thing on the row, wherever correcting the answer moved it
// (Backspace and Del pull it left, insert mode pushes it right); what the
// user typed over the border or beyond it still counts: "j" prints the
// certificate, while "J", "ja", " j", "j    x" and an empty answer do not.
#include "exam/exam_result.h"

#include <array>
#include <string>

#include "runtime/page.h"
#include "runtime/text.h"

namespace tavolin::exam {
namespace {

using namespace tavolin::pages;

struct GradeRow {
  int max_errors;
  Grade grade;
};

// The first row whose bound the errors do not pass; beyond the last bound
// (up to every question wrong) the failing grade.
constexpr std::array<GradeRow, 4> kGrades = {{
    {0, {"ausgezeichnet ", "Sie sollten sich auf jeden Fall weiter mit Basic beschäftigen."_cp}},
    {3, {"gut           ", "Ich kann Ihnen nur empfehlen, sich weiter mit Basic zu beschäftigen."_cp}},
    {5, {"nicht schlecht", "Mit ein wenig Übung könnten Sie ein brauchbarer Programmierer werden."_cp}},
    {7, {"ausreichend   ", "üben, üben, üben"_cp}},
}};
constexpr Grade kFailingGrade = {"mangelhaft    ", "Am besten, Sie wiederholen diesen Kurs."};

constexpr int kCertificateMaxErrors = 5;

// Places on the result screen.
constexpr int kScoreRow = 6;
constexpr int kPointsColumn = 18;
constexpr int kErrorsColumn = 62;
constexpr int kTipRow = 15;
constexpr int kTipColumn = 7;
constexpr int kQuestionRow = 19;
constexpr int kQuestionColumn = 8;
constexpr int kEndLineColumn = 5;

constexpr std::string_view kCertificateQuestion =
    "Wollen Sie Ihr Einsteiger-Zertifikat ausdrucken lassen ( j / n ) ";
constexpr std::string_view kEndLine =
    "                          ENDE mit beliebiger Taste                   ";

std::string EdgeRow(std::string_view left, std::string_view right) {
  return " " + (left + Repeat("═"_cp, 75)) + right;
}
std::string FrameRow() { return " " + ("║"_cp + Blanks(75)) + "║"_cp; }

std::string PointsText(int points) { return FormatBasicNumber(points); }

// "von" and the most points, as the result writes them: "von  14".
std::string OfAllPoints() { return "von  " + std::to_string(QuestionCount()); }

// The row of points and errors: the left half ends in column 42, where the
// border between them stands.
constexpr std::size_t kScoreHalfWidth = 42;
std::string ScoreRow() {
  std::string row = " ║     Punkte :       "_cp + OfAllPoints();
  row += Blanks(static_cast<int>(kScoreHalfWidth - row.size()));
  return row + "║        Fehler :                  ║"_cp;
}

}  // namespace

const Grade& GradeTable::Lookup(int errors) {
  for (const GradeRow& row : kGrades) {
    if (errors <= row.max_errors) return row.grade;
  }
  return kFailingGrade;
}

bool GradeTable::OffersCertificate(int errors) { return errors <= kCertificateMaxErrors; }

Page ResultScreen::Frame(const Grade& grade) {
  const std::string frame_row = FrameRow();
  const std::string split_edge = " " + ("╠"_cp + Repeat("═"_cp, 40));
  const auto frame_rows = [&](int count) { return Prose(kText, std::vector<std::string>(count, frame_row)); };
  return {
      Row(kText, EdgeRow("╔"_cp, "╗"_cp)),
      frame_rows(1),
      Row(kText, " ║                              A U S W E R T U N G                          ║"_cp),
      frame_rows(1),
      Row(kText, split_edge + "╦"_cp + Repeat("═"_cp, 34) + "╣"_cp),
      Row(kText, ScoreRow()),
      Row(kText, split_edge + "╩"_cp + Repeat("═"_cp, 34) + "╣"_cp),
      frame_rows(1),
      Row(kText, " ║     Bewertung :  "_cp + std::string(grade.word) + Blanks(43) + "║"_cp),
      frame_rows(1),
      Row(kText, EdgeRow("╠"_cp, "╣"_cp)),
      frame_rows(1),
      Row(kText, " ║    Tip :                                                                  ║"_cp),
      frame_rows(3),
      Row(kText, EdgeRow("╠"_cp, "╣"_cp)),
      frame_rows(3),
      Row(kText, EdgeRow("╚"_cp, "╝"_cp)),
  };
}

Page ResultScreen::Entries(const ExamScore& score, const Grade& grade) {
  return {
      Locate(kScoreRow, kPointsColumn),
      Row(kListing, FormatBasicNumber(score.points)),
      Locate(kScoreRow, kErrorsColumn),
      Row(kListing, FormatBasicNumber(score.errors)),
      Locate(kTipRow, kTipColumn),
      Row(kListing, grade.tip),
  };
}

void Certificate::Print(Printer& printer, const ExamScore& score, const Grade& grade) {
  const std::string frame_row = FrameRow();
  const auto frame_rows = [&](int count) {
    for (int i = 0; i < count; ++i) printer.PrintLine(frame_row);
  };
  printer.PrintLine("");
  printer.PrintLine(EdgeRow("╔"_cp, "╗"_cp));
  frame_rows(2);
  // ZERTIFIKAT in block letters.
  printer.PrintLine(" ║     █████   ████   ████    █████   █   █████   █   █  █    ███    █████   ║"_cp);
  printer.PrintLine(" ║        █    █      █   █     █     █   █       █   █ █    █   █     █     ║"_cp);
  printer.PrintLine(" ║       █     ██     ████      █     █   ███     █   ██     █████     █     ║"_cp);
  printer.PrintLine(" ║      █      █      █   █     █     █   █       █   █ █    █   █     █     ║"_cp);
  printer.PrintLine(" ║     █████   ████   █   █     █     █   █       █   █  █   █   █     █     ║"_cp);
  frame_rows(2);
  printer.PrintLine(" ║          B A S I C  -  E i n s t e i g e r  - Z e r t i f i k a t         ║"_cp);
  frame_rows(3);
  printer.PrintLine(EdgeRow("╠"_cp, "╣"_cp));
  frame_rows(4);
  // The holder writes the name on the line by hand.
  printer.PrintLine(" ║    Hiermit ist  _________________________  geprüfter Basic-Einsteiger.    ║"_cp);
  frame_rows(4);
  printer.PrintLine(" ║    Prüfungsergebnis :    "_cp + std::string(grade.word) + Blanks(36) + "║"_cp);
  frame_rows(3);
  // " 9 " is one character shorter than " 14 ": so is the line.
  printer.PrintLine(" ║              Punkte :  "_cp + PointsText(score.points) + "  " + OfAllPoints() + Blanks(38) +
                    "║"_cp);
  frame_rows(5);
  printer.PrintLine(EdgeRow("╚"_cp, "╝"_cp));
  printer.PrintLine("");
  printer.PrintLine("");
}

std::string AnswerBeforeBorder(std::string_view typed_row) {
  std::string answer(typed_row);
  if (answer.ends_with("║"_cp)) answer.pop_back();
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  return answer;
}

void ShowResult(Course& course, const ExamScore& score) {
  TextConsole& con = course.console;
  const Grade& grade = GradeTable::Lookup(score.errors);
  PlayPage(course, ResultScreen::Frame(grade));
  PlayPage(course, ResultScreen::Entries(score, grade));
  PlayPage(course, {SwitchTo(kText), Locate(kQuestionRow, kQuestionColumn)});
  if (GradeTable::OffersCertificate(score.errors)) {
    const std::string typed = con.LineInput(kCertificateQuestion);
    if (AnswerBeforeBorder(typed) == "j") {
      // One print job: handed over as soon as the last line is written; a
      // printer that fails is named after the course, not on this screen.
      Printer printer;
      Certificate::Print(printer, score, grade);
      printer.FinishAndReport("Das Zertifikat");
    }
  }
  PlayPage(course, {Locate(kQuestionRow, kEndLineColumn), Row(kText, kEndLine)});
  InkeyWait(con);
  con.Color(7, 0);
  course.launcher.End();
}

}  // namespace tavolin::exam
