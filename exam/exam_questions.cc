// Three screens in black on white: questions 1-4 under the title box, 5-9,
// and 10-14, each screen closed by a "weiter mit -ENTER-" pause. Each question
// is an exercise of the course's exercise check; the answer is typed on the
// screen row, so trailing blanks never count but leading ones do.
#include "exam/exam_questions.h"

#include <array>
#include <string>

#include "runtime/exercise.h"
#include "runtime/page.h"

namespace tavolin::exam {
namespace {

using namespace tavolin::pages;

constexpr std::string_view kTitleRow = " *                               ABSCHLUßPRÜFUNG                             *"_cp;
constexpr std::string_view kPraiseCentre = "    R I C H T I G    ";
constexpr std::string_view kWrong = " Leider Falsch !!!";

// The most answers a question accepts.
constexpr std::size_t kMaxAccepted = 6;

// One question as the exam writes it: the accepted answers use `"` for the
// quotation mark, which the exam types as CHR$(34); the empty ones after
// them are none.
struct Question {
  std::string_view lead_line;  // empty: none
  std::string_view prompt;
  std::array<std::string_view, kMaxAccepted> accepted;
  int praise_blanks;
  BlankRow blank_before_verdict = BlankRow::Print;
};

// The questions in the order they are asked. Their count is the exam's: the
// points of a faultless exam, which the result names after "von".
constexpr Question kQuestions[] = {
    {" Sie wollen das im Arbeitsspeicher befindliche Programm mit dem Namen",
     " <programm> als ASCII-Datei speichern : ",
     {R"(SAVE "PROGRAMM",A)", R"(SAVE "programm",a)", R"(save "programm",a)", R"(save"programm",a)",
      R"(SAVE"programm",a)", R"(SAVE"PROGRAMM",A)"},
     28},
    {"", " Sie wollen die Zeilen 100-150 löschen : "_cp, {"delete 100-150", "DELETE 100-150"}, 28},
    {"", " Sie wollen in den 40 Zeichen-pro-Zeile-Modus wechseln : ", {"WIDTH 40", "width 40"}, 28},
    {"", " Sie wollen ein Unterprogramm ab Zeile 500 starten : ", {"GOSUB 500", "gosub 500"}, 28},
    {"", " Sie wollen den Inhalt der Variablen a% und b% vertauschen : ",
     {"SWAP a%,b%", "swap a%,b%", "SWAP A%,B%", "swap A%,B%"}, 28},
    {" Sie wollen die letzten 2 Zeichen aus dem String <strasse$> der Variable <x$>", " zuweisen : ",
     {"X$=RIGHT$(strasse$,2)", "X$=RIGHT$(STRASSE$,2)", "x$=right$(strasse$,2)", "x$=RIGHT$(strasse$,2)"},
     29},
    {" Der Variable <laenge> soll die Länge des Strings <adresse$> zugewiesen"_cp, " werden : ",
     {"laenge=LEN(adresse$)", "laenge=len(adresse$)", "LAENGE=LEN(ADRESSE$)"}, 29},
    {"", " Der Bildschirminhalt soll ausgedruckt werden : ", {"LCOPY", "lcopy"}, 29},
    // The only question whose verdict follows directly under the answer.
    {" Die Tastatur soll abgefragt und das Ergebnis der Variablen  x$  zugewiesen", " werden : ",
     {"x$=inkey$", "X$=INKEY$", "x$=INKEY$", "X$=inkey$"}, 29, BlankRow::Omit},
    {"", " Sie wollen alle Dateien aus dem aktuellen Verzeichnis auflisten : ", {"FILES", "files"}, 29},
    {"", " Sie wollen die Datei <info.txt> löschen : "_cp, {R"(KILL "info.txt")", R"(kill "info.txt")"}, 29},
    {"", " Befehl, um einen einfachen Piepton zu erzeugen : ", {"beep", "BEEP"}, 29},
    {"", " Sie wollen den String  musik$  abspielen : ", {"play musik$", "PLAY MUSIK$", "PLAY musik$"}, 29},
    {"", " Sie wollen das Verzeichnis <TAVOLIN> erstellen : ",
     {R"(mkdir "tavolin")", R"(MKDIR "TAVOLIN")", R"(MKDIR "tavolin")"}, 28},
};

// The questions on each screen, the empty rows above the first one, and
// the blanks before the pause.
struct QuestionScreen {
  std::size_t first_question;  // 0-based
  std::size_t question_count;
  int rows_before;
  int rows_after;
  int pause_blanks;
};

constexpr std::array<QuestionScreen, 3> kScreens = {{
    {0, 4, 0, 1, 30},   // under the title box; the pause on row 23
    {4, 5, 1, 0, 31},   // the pause on row 24
    {9, 5, 2, 1, 34},   // the pause on row 24
}};

// The screens ask every question once, in order.
constexpr bool ScreensAskEveryQuestion() {
  std::size_t next = 0;
  for (const QuestionScreen& screen : kScreens) {
    if (screen.first_question != next) return false;
    next += screen.question_count;
  }
  return next == std::size(kQuestions);
}
static_assert(ScreensAskEveryQuestion(), "the question screens ask every question once, in order");

// The quotation mark as the exam types it: CHR$(34).
std::string WithQuoteChar(std::string_view answer) {
  const std::string quote = TextConsole::Chr(34);
  std::string out;
  for (const char c : answer) out += c == '"' ? quote : std::string(1, c);
  return out;
}

Exercise ToExercise(const Question& question) {
  Exercise exercise;
  if (!question.lead_line.empty()) exercise.lead_lines.emplace_back(question.lead_line);
  exercise.prompt = question.prompt;
  for (const std::string_view answer : question.accepted) {
    if (!answer.empty()) exercise.accepted.push_back(WithQuoteChar(answer));
  }
  exercise.success_line = SuccessLine({question.praise_blanks, kPraiseCentre, 0});
  exercise.correction_line = kWrong;
  exercise.blank_before_feedback = question.blank_before_verdict;
  return exercise;
}

// A screen of questions: the empty rows above them, each question, the
// empty rows after them and the pause.
Page QuestionPage(const QuestionScreen& screen) {
  Page page = {Empty(screen.rows_before)};
  for (std::size_t q = screen.first_question; q < screen.first_question + screen.question_count; ++q) {
    page.push_back(Ask(ToExercise(kQuestions[q])));
  }
  page.push_back(Empty(screen.rows_after));
  page.push_back(Pause(screen.pause_blanks));
  return page;
}

}  // namespace

int QuestionCount() { return static_cast<int>(std::size(kQuestions)); }

ExamScore AskExamQuestions(Course& course) {
  PlayPage(course, {SwitchTo(kText), Clear(), Title(kTitleRow), Empty()});
  ExamScore score;
  for (const QuestionScreen& screen : kScreens) {
    const PageVerdicts verdicts = PlayPage(course, QuestionPage(screen));
    score.points += verdicts.right;
    score.errors += verdicts.wrong;
  }
  return score;
}

}  // namespace tavolin::exam
