// The exercise check, driven on a console of its own: the keys of the answer
// are in the keyboard queue before the question is asked, so every input
// finds its line waiting.
#include "runtime/exercise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/machine.h"
#include "runtime/text.h"
#include "tests/machine_access.h"

namespace tavolin {
namespace {

constexpr std::uint16_t kEnter = 0x1C0D;
const std::string kSmiley = TextConsole::Chr(2);

// A row as RowText shows it: trailing blanks dropped.
std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

class ExerciseCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_ = machine::Machine::Create();
  }

  TextConsole& Console(LineEditStyle style = LineEditStyle::Buffer) {
    console_ = std::make_unique<TextConsole>(*machine_, style);
    console_->Color(4, 15);
    console_->Cls();
    return *console_;
  }

  // Types a line (UTF-8) and Enter.
  void TypeLine(std::string_view utf8) {
    for (const char c : machine::Utf8ToCp437(utf8)) {
      ASSERT_TRUE(testing::PushKey(*machine_, static_cast<unsigned char>(c)));
    }
    ASSERT_TRUE(testing::PushKey(*machine_, kEnter));
  }

  // Row 1 to 25 as UTF-8 without trailing blanks.
  std::string RowText(int row) {
    const machine::TextPage page = testing::PageOf(*machine_);
    std::string cp437;
    for (const auto& cell : page.cells[row - 1]) cp437 += static_cast<char>(cell.character);
    cp437.erase(cp437.find_last_not_of(' ') + 1);
    return machine::Cp437ToUtf8(cp437);
  }
  std::uint8_t Attribute(int row, int column) {
    return testing::PageOf(*machine_).at(row, column).attribute;
  }
  std::pair<int, int> Cursor() {
    const machine::TextPage page = testing::PageOf(*machine_);
    return {page.cursor_row, page.cursor_column};
  }
  bool KeysLeft() {
    return !testing::KeyboardEmpty(*machine_);
  }

  std::unique_ptr<machine::Machine> machine_;
  std::unique_ptr<TextConsole> console_;
};

// Praise lines of the forms the lessons use: trailing blanks or none, a
// longer centre, two words.
namespace praise {
constexpr SuccessLineForm kLesson2Exercise{17, "     R I C H T I G     ", 1};
constexpr SuccessLineForm kLesson2Quiz{9, "            R I C H T I G           ", 1};
constexpr SuccessLineForm kLesson3Quiz{26, "   Alles  R I C H T I G   ", 1};
constexpr SuccessLineForm kLesson4Exercise{21, "    R I C H T I G    ", 0};
constexpr SuccessLineForm kLesson5Choice{25, "    R I C H T I G   ", 0};
}  // namespace praise

// Lesson 2's first exercise.
Exercise PrintAlter() {
  Exercise e;
  e.prompt = std::string(" Befehl um den Inhalt der Variable  alter  aufzuführen : "_cp);
  e.accepted = {"PRINT alter", "PRINT ALTER", "Print alter", "Print ALTER", "print alter", "print ALTER"};
  e.success_line = SuccessLine(praise::kLesson2Exercise);
  e.correction_line = " Falsch !  Richtig ist :  PRINT alter";
  return e;
}

// The question for REM, which takes the apostrophe too, as lesson 2 asks it.
Exercise Rem() {
  Exercise e;
  e.prompt = " Befehl zum Einleiten einer Kommentarzeile : ";
  e.accepted = {"REM", "Rem", "rem", "'"};
  e.success_line = "ok";
  e.correction_line = "nein";
  return e;
}

const std::string kPrintAlterPrompt = " Befehl um den Inhalt der Variable  alter  aufzuführen : ";
const std::string kLesson2Praise = Blanks(17) + "☻     R I C H T I G     ☻";

TEST_F(ExerciseCheck, TextAnswerIsComparedExactlyAsTyped) {
  struct Case {
    std::string typed;
    Verdict verdict;
  };
  const Case cases[] = {
      {"print alter", Verdict::Right},   {"PRINT ALTER", Verdict::Right},
      {"Print ALTER", Verdict::Right},   {"PRINT alter ", Verdict::Wrong},
      {"PRINT  alter", Verdict::Wrong},  {"Print Alter", Verdict::Wrong},
      {" PRINT alter", Verdict::Wrong},  {"", Verdict::Wrong},
      {"PRINT", Verdict::Wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TextConsole& console = Console();
    TypeLine(c.typed);
    EXPECT_EQ(Exercise::Ask(console, PrintAlter()), c.verdict);
    // Prompt and answer, an empty row, the feedback, an empty row.
    EXPECT_EQ(RowText(1), Trimmed(kPrintAlterPrompt + c.typed));
    EXPECT_EQ(RowText(2), "");
    EXPECT_EQ(RowText(3), c.verdict == Verdict::Right ? kLesson2Praise
                                                     : " Falsch !  Richtig ist :  PRINT alter");
    EXPECT_EQ(RowText(4), "");
    EXPECT_EQ(Cursor(), std::make_pair(5, 1));
    EXPECT_FALSE(KeysLeft()) << "asked more than once";
  }
}

TEST_F(ExerciseCheck, PraiseLineKeepsItsTrailingBlankAndSmileys) {
  TextConsole& console = Console();
  TypeLine("print alter");
  Exercise::Ask(console, PrintAlter());
  EXPECT_EQ(SuccessLine(praise::kLesson2Exercise), Blanks(17) + kSmiley + "     R I C H T I G     " + kSmiley + " ");
  // The smileys are code 2, in the colour of the test page.
  EXPECT_EQ(Attribute(3, 18), 0x74);
  EXPECT_EQ(Attribute(3, 42), 0x74);
}

TEST_F(ExerciseCheck, AnswerIsEchoedInTheCallersColours) {
  TextConsole& console = Console();
  TypeLine("rem");
  const Exercise e = Rem();
  EXPECT_EQ(Exercise::Ask(console, e), Verdict::Right);
  const int answer_column = static_cast<int>(e.prompt.size()) + 1;
  for (int column = 1; column < answer_column + 3; ++column) {
    EXPECT_EQ(Attribute(1, column), 0x74) << "column " << column;
  }
}

TEST_F(ExerciseCheck, SingleApostropheIsAnAcceptedAnswer) {
  TextConsole& console = Console();
  TypeLine("'");
  const Exercise e = Rem();
  EXPECT_EQ(Exercise::Ask(console, e), Verdict::Right);
}

TEST_F(ExerciseCheck, ScreenRowEditorDropsTrailingBlanksBeforeTheComparison) {
  TextConsole& console = Console(LineEditStyle::ScreenRow);
  TypeLine("print alter   ");
  EXPECT_EQ(Exercise::Ask(console, PrintAlter()), Verdict::Right);
}

TEST_F(ExerciseCheck, LeadLinesComeBeforeThePrompt) {
  TextConsole& console = Console();
  TypeLine("plz$=LEFT$(ort$,4)");
  Exercise e;
  e.lead_lines = {" Sie wollen die ersten 4 Zeichen des Strings  ort$  der Variable  plz$ zu-"};
  e.prompt = " weisen : ";
  e.accepted = {"plz$=LEFT$(ort$,4)", "plz$=left$(ort$,4)", "PLZ$=LEFT$(ORT$,4)"};
  e.success_line = SuccessLine(praise::kLesson4Exercise);
  e.correction_line = " Leider Falsch !  Richtig ist :  plz$=LEFT$(ort$,4)";
  EXPECT_EQ(Exercise::Ask(console, e), Verdict::Right);
  EXPECT_EQ(RowText(1), e.lead_lines[0]);
  EXPECT_EQ(RowText(2), " weisen : plz$=LEFT$(ort$,4)");
  EXPECT_EQ(RowText(3), "");
  EXPECT_EQ(RowText(4), Blanks(21) + "☻    R I C H T I G    ☻");
  EXPECT_EQ(RowText(5), "");
  EXPECT_EQ(Cursor(), std::make_pair(6, 1));
}

TEST_F(ExerciseCheck, OmittedBlankRowsLetTheFeedbackFollowDirectly) {
  struct Case {
    BlankRow before;
    BlankRow after;
    int feedback_row;
    int next_row;
  };
  const Case cases[] = {
      {BlankRow::Omit, BlankRow::Omit, 2, 3},
      {BlankRow::Omit, BlankRow::Print, 2, 4},
      {BlankRow::Print, BlankRow::Print, 3, 5},
  };
  for (const Case& c : cases) {
    TextConsole& console = Console();
    TypeLine("x");
    Exercise e;
    e.prompt = " ";
    e.accepted = {"ON ERROR GOTO 150", "on error goto 150"};
    e.success_line = "ok";
    e.correction_line = " Leider Falsch !  Richtig ist :  ON ERROR GOTO 150";
    e.blank_before_feedback = c.before;
    e.blank_after_feedback = c.after;
    EXPECT_EQ(Exercise::Ask(console, e), Verdict::Wrong);
    EXPECT_EQ(RowText(c.feedback_row), e.correction_line);
    EXPECT_EQ(Cursor(), std::make_pair(c.next_row, 1));
  }
}

TEST_F(ExerciseCheck, ChoiceComparesTheNumberRead) {
  struct Case {
    std::string typed;
    Verdict verdict;
  };
  const Case cases[] = {
      {"2", Verdict::Right},  {" 2", Verdict::Right},    {"2.0", Verdict::Right},
      {"2abc", Verdict::Right}, {"zwei", Verdict::Wrong}, {"", Verdict::Wrong},
      {"3", Verdict::Wrong},  {"1.9", Verdict::Wrong},
  };
  ChoiceExercise e;
  e.lead_lines = {" 1.  ein Leerzeichen", " 2.  einen Leerstring", " 3.  nichts", ""};
  e.prompt = " Bitte geben Sie die Zahl ein, deren Antwort richtig ist ! ";
  e.expected = 2;
  e.success_line = SuccessLine(praise::kLesson5Choice);
  e.correction_line = " Leider Falsch !  Antwort 2 ist richtig .";
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TextConsole& console = Console();
    TypeLine(c.typed);
    EXPECT_EQ(Exercise::Ask(console, e), c.verdict);
    EXPECT_EQ(RowText(5), Trimmed(e.prompt + c.typed));
    EXPECT_EQ(RowText(6), "");
    EXPECT_EQ(RowText(7), c.verdict == Verdict::Right ? Blanks(25) + "☻    R I C H T I G   ☻"
                                                     : e.correction_line);
    EXPECT_EQ(Cursor(), std::make_pair(9, 1));
  }
}

LineNumberQuiz Lesson2Quiz() {
  LineNumberQuiz q;
  q.lead_lines = {std::string(" Welche der aufgeführten Programmzeilen beinhalten Fehler oder gehören nicht in"_cp)};
  q.prompt = " das Programm ( 3 Eingaben durch Komma getrennt ) ? :  ";
  q.expected = {10, 30, 40};
  q.success_line = SuccessLine(praise::kLesson2Quiz);
  q.correction_line = "   Leider nicht ganz korrekt !";
  return q;
}

TEST_F(ExerciseCheck, QuizTakesThreeNumbersInAnyOrder) {
  struct Case {
    std::string typed;
    Verdict verdict;
  };
  const Case cases[] = {
      {"10,30,40", Verdict::Right}, {"40,10,30", Verdict::Right}, {"30,40,10", Verdict::Right},
      {"40 , 30 , 10", Verdict::Right},
      // The same right number three times is not detected.
      {"10,10,10", Verdict::Right},
      {"10,30", Verdict::Wrong},     // the third counts as 0
      {"10,,30", Verdict::Wrong},    // a missing entry counts as 0
      {"10,20,30", Verdict::Wrong}, {"", Verdict::Wrong},
      {"zehn,30,40", Verdict::Wrong}, {"10,30,40,50", Verdict::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TextConsole& console = Console();
    TypeLine(c.typed);
    const LineNumberQuiz quiz = Lesson2Quiz();
    EXPECT_EQ(Exercise::Ask(console, quiz), c.verdict);
    EXPECT_EQ(RowText(1), " Welche der aufgeführten Programmzeilen beinhalten Fehler oder gehören nicht in");
    EXPECT_EQ(RowText(2), Trimmed(" das Programm ( 3 Eingaben durch Komma getrennt ) ? :  " + c.typed));
    EXPECT_EQ(RowText(3), "");
    EXPECT_EQ(RowText(4), c.verdict == Verdict::Right
                              ? Blanks(9) + "☻            R I C H T I G           ☻"
                              : "   Leider nicht ganz korrekt !");
    EXPECT_EQ(RowText(5), "");
    EXPECT_EQ(Cursor(), std::make_pair(6, 1));
  }
}

TEST_F(ExerciseCheck, QuizWithQuestionMarkShowsItBeforeTheNumbers) {
  struct Case {
    std::string typed;
    Verdict verdict;
  };
  const Case cases[] = {
      {"100,20,40", Verdict::Right}, {"20,100,40", Verdict::Right},
      {"30,20,100", Verdict::Wrong}, {"20,40", Verdict::Wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    TextConsole& console = Console();
    TypeLine(c.typed);
    LineNumberQuiz quiz;
    quiz.lead_lines = {" In welchen Programmzeilen stecken Fehler (3 Eingaben durch Kommata getrennt):"};
    quiz.prompt = " ";
    quiz.question_mark = QuestionMark::Add;
    quiz.expected = {20, 40, 100};
    quiz.success_line = SuccessLine(praise::kLesson3Quiz);
    quiz.correction_line = "  Leider nicht ganz korrekt !  Richtig ist: 20,40,100";
    EXPECT_EQ(Exercise::Ask(console, quiz), c.verdict);
    EXPECT_EQ(RowText(2), " ? " + c.typed);
    EXPECT_EQ(RowText(4), c.verdict == Verdict::Right ? Blanks(26) + "☻   Alles  R I C H T I G   ☻"
                                                     : quiz.correction_line);
  }
}

}  // namespace
}  // namespace tavolin
