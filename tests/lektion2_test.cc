// Lesson 2 at the keyboard: every page as the user reads it, the two live
// demonstrations, the four exercises, the quiz with its solution, and the
// closing box that offers lesson 3 (a stand-in that shows
// "STAND-IN lektion3" and ends after one line). What every lesson's pauses
// and closing box do is the skeleton's, tested in lesson_skeleton_test.cc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

// Short names for the three colour roles, so that a page table fits its row number, text and role
// on one line. ReadingStart rows, listings and test rows differ only in this byte, which is also
// what the attribute check of the age test compares with.
constexpr std::uint8_t E = kExplanation;
constexpr std::uint8_t L = kListing;
constexpr std::uint8_t T = kTest;

// Kept as a std::string so that chains such as " 10 PRINT " + kQ + "..." compile: two plain
// literals can't be joined with +. It has to stand above the listing constants further down,
// because namespace-scope objects of one file are initialized in the order of their definition.
const std::string kQ = "\"";

// --- the pages -------------------------------------------------------------------

const std::vector<Page>& ReadingPages() {
  // Built once, at the first call, and shared by the tests after that. A page holds its title, its
  // main role, the rows compared exactly, the blocks of prose and the cursor place. A prose block
  // is a first row and a count, so {18, 5} covers rows 18 to 22. In the colour table the third
  // value is a raw attribute: 0x70 plus the colour number, as 14 gives 0x7E. Number 7 is the
  // exception with 0x70, since 0x77 would be grey on grey.
  static const std::vector<Page> pages = {
      {"1 program lines",
       E,
       {{1, kStarRow + " "},
        {2, " *                       LEKTION 2 - grundlegende Befehle                    * "},
        {3, kStarRow + " "},
        {16, " 10 PRINT : PRINT", L},
        PauseRow(24, 31)},
       {{6, 9, E, "Beispiel :"}, {18, 5}},
       AfterPause(24, 31)},
      {"2 PRINT",
       E,
       {{2, " PRINT", L},
        {7, " 10 PRINT " + kQ + "Der Tavoline ist super !!!" + kQ + " ", L},
        {11, "Der Tavoline ist super !!!"},
        {15, " 10 PRINT", L},
        {19, " 10 PRINT A$", L},
        PauseRow(24, 31)},
       {{3, 3}, {9, 1}, {13, 1}, {17, 1}, {21, 2}},
       AfterPause(24, 31)},
      {"3 addition and CLS",
       E,
       {{2, " 10 PRINT 1234+9876", L},
        {4, " bewirkt die Ausgabe von dem Ergebnis :"},
        {6, " 11110"},
        {13, " CLS", L},
        {18, " 10 CLS", L},
        PauseRow(23, 32)},
       {{8, 2}, {14, 3}},
       AfterPause(23, 32)},
      {"4 COLOR",
       E,
       {{2, " COLOR", L},
        {8, " 10 COLOR 4,1", L},
        {9, "  │    │  │ │"},
        {10, "  │    │  │ └ Hintergrundfarbe ( blau )"},
        {11, "  │    │  │"},
        {12, "  │    │  └ Zeichenfarbe/Vordergrundfarbe ( rot )"},
        {13, "  │    │"},
        {14, "  │    └ Der COLOR-Befehl"},
        {15, "  │"},
        {16, "  └ Zeilennummer"},
        PauseRow(24, 32)},
       {{3, 4}, {19, 3}},
       AfterPause(24, 32)},
      {"5 colour table",
       E,
       {{2, " COLOR-Farbtabelle"},
        {4, "          Farbwert                       Farbe"},
        {5, " " + Times("─", 58) + " "},
        {6, "             0                          Schwarz", 0x70},
        {7, "             1                          Blau", 0x71},
        {8, "             2                          Grün", 0x72},
        {9, "             3                          Türkis", 0x73},
        {10, "             4                          Rot", 0x74},
        {11, "             5                          Purpur", 0x75},
        {12, "             6                          Braun", 0x76},
        {13, "             7                          Hellgrau", 0x70},
        {14, "             8                          Dunkelgrau", 0x78},
        {15, "             9                          Hellblau", 0x79},
        {16, "            10                          Hellgrün", 0x7A},
        {17, "            11                          Helltürkis", 0x7B},
        {18, "            12                          Hellrot", 0x7C},
        {19, "            13                          Hellpurpur", 0x7D},
        {20, "            14                          Gelb", 0x7E},
        {21, "            15                          Weiß", 0x7F},
        PauseRow(24, 32)},
       {},
       AfterPause(24, 32)},
      {"6 GOTO and GOSUB",
       E,
       {{2, " GOTO", L},
        {7, "  10 GOTO 100", L},
        {8, "     ....", L},
        {9, " 100 PRINT " + kQ + " HALLÖCHEN, LIEBER ANWENDER !" + kQ + " ", L},
        {12, " GOSUB", L},
        {18, "  20 GOSUB 100", L},
        {19, "      ...", L},
        {20, " 100 PRINT " + kQ + " Viel Spaß ! " + kQ + " ", L},
        {21, "      ...", L},
        {22, " 150 RETURN", L},
        PauseRow(24, 31)},
       {{3, 3}, {13, 4}},
       AfterPause(24, 31)},
      {"7 REM",
       E,
       {{2, " REM", L},
        {9, " 100 REM --------- Unterprogramm 1 ---------", L},
        {11, "         bewirkt das gleiche wie :"},
        {14, " 100 '   --------- Unterprogramm 1 ---------", L},
        {15, "  │  │                   │"},
        {16, "  │  │                   └ Bemerkung / Kommentar"},
        {17, "  │  │"},
        {18, "  │  └ REM oder ' leiten die Kommentarzeile ein"},
        {19, "  │"},
        {20, "  └ Zeilennummer"},
        PauseRow(23, 33)},
       {{3, 4, E, "Beispiel :"}},
       AfterPause(23, 33)},
      {"8 INPUT",
       E,
       {{1, "                      Das Einlesen von Daten über die Tastatur"},
        {7, " 10 INPUT " + kQ + " Geben Sie ihr Alter ein: " + kQ + ";alter", L},
        {8, "      │                       │       │   │"},
        {9, "      │                       │       │   └ Variable (Name beliebig)"},
        {10, "      │                       │       └ durch das ; wird der Kommentar von"},
        {11, "      │                       │                  der Variablen getrennt."},
        {12, "      │                       │"},
        {13, "      │                       └ Kommentar/Aufforderung"},
        {14, "      └ Der INPUT-Befehl"},
        {19, " 20 PRINT " + kQ + " Sie sind " + kQ + ";alter;" + kQ + " Jahre alt." + kQ + " ", L},
        {20, "             │        │"},
        {21, "             │        └ der in Zeile 10 eingegebene Wert mit im Satz aufgeführt"},
        {22, "             └ Satz/Ausdruck"},
        PauseRow(24, 32, "weiter mit - ENTER -")},
       {{2, 4, E, "Beispiel:"}, {16, 2}},
       AfterPause(24, 32, "weiter mit - ENTER -")},
  };
  // ToAgeInput counts these entries to know how many pauses lie before page 9. A page that ends in
  // anything other than one pause can't be added here without changing that walk, and the order
  // has to be the lesson's own.
  return pages;
}

// The same statement as row 7 of page 8, which spells it out again in the page table. If the
// lesson's wording changes, both places have to follow.
const std::string kAgeInputLine = " 10 INPUT " + kQ + " Geben Sie ihr Alter ein: " + kQ + ";alter";
// Matches row 19 of page 8, including the blank after the last quote.
const std::string kAgePrintLine =
    " 20 PRINT " + kQ + " Sie sind " + kQ + ";alter;" + kQ + " Jahre alt." + kQ + " ";
// Shown on two pages: as the example at the foot of page 9 and again at the top of page 10, where
// it is carried out.
const std::string kNameInputLine = " 10 LINE INPUT " + kQ + " Name : " + kQ + ";namevon$";
const std::string kNamePrintLine =
    " 20 PRINT " + kQ + " Sie heißen " + kQ + ";namevon$;" + kQ + "." + kQ + " ";

// Page 9 after the age 25 was typed.
Page InputDemonstrationPage() {
  // Row 8 has two blanks on each side of 25: one from the quoted text and one from PRINT, which
  // sets a blank in the sign's place before a positive number and another blank after it. The rows
  // from 11 on belong to the part that the lesson prints only once the age has been answered.
  return {"9 INPUT demonstration and LINE INPUT",
          E,
          {{2, kAgeInputLine, L},
           {3, kAgePrintLine, L},
           {5, " bewirkt folgendes :"},
           {7, " Geben Sie ihr Alter ein: 25"},
           {8, " Sie sind  25  Jahre alt."},
           {11, " LINE INPUT", L},
           {19, kNameInputLine, L},
           {20, "                   │         │"},
           {21, "                   │         └ String-Variable"},
           {22, "                   └ Kommentar / Aufforderung"},
           PauseRow(24, 32)},
          {{12, 6, E, "Beispiel :"}},
          AfterPause(24, 32)};
}

// Page 10 after the name "Anna" was typed.
Page LineInputDemonstrationPage() {
  // Unlike the number on page 9, a string is printed without added blanks, so "Anna" and "." join
  // directly. The pause here announces the test in the test colour. Its text goes to AfterPause as
  // well as to PauseRow, because the cursor stands behind the text and its column depends on the
  // length.
  return {"10 LINE INPUT demonstration and END",
          E,
          {{2, kNameInputLine, L},
           {3, kNamePrintLine, L},
           {5, " bewirkt folgendes :"},
           {7, " Name : Anna"},
           {8, " Sie heißen Anna."},
           {12, " END", L},
           {16, " ...", L},
           {17, " 150 END", L},
           PauseRow(24, 14, kTestPrompt, T)},
          {{13, 2}},
          AfterPause(24, 14, kTestPrompt)};
}

// --- walking through the lesson ----------------------------------------------------

class Lektion2Test : public ProgramFolderTest {
 protected:
  Lektion2Test() {
    // The lesson under test is needed in the folder for every test, the next lesson only for the
    // last one, where Enter in the closing box has to find a program to start.
    folder_.Add("lektion2");
    AddStandIn(folder_, "lektion3");
  }

  // Each call gives a new run owned by the caller. The tests with case tables call it inside their
  // loops, so a run ends with its case and no typed answer reaches the next one.
  std::unique_ptr<CourseRun> Start() {
    return Started("lektion2", Options());
  }

  // From the start to the age input of page 9.
  static void ToAgeInput(CourseRun& run) {
    // One Enter for each reading page. Like the other walks below, it counts on a run that has had
    // no input yet; the longer walks begin with the shorter ones, so a changed pause is mended in
    // one place.
    for (std::size_t page = 0; page < ReadingPages().size(); ++page) Answer(run, "");
  }
  // From the start to the exercises (age 25, name Anna).
  static void ToTest(CourseRun& run) {
    ToAgeInput(run);
    Answer(run, "25");
    // This Enter leaves the pause of page 9. Without it, "Anna" would be taken as the answer to
    // the pause and the name would stay unanswered.
    Answer(run, "");
    Answer(run, "Anna");
    // Leaves page 10 by its test prompt, which brings up the page with the exercises.
    Answer(run, "");
  }
  // From the start to the quiz (first accepted answers).
  static void ToQuiz(CourseRun& run) {
    ToTest(run);
    // Four answers, then an empty line for the pause at the foot of the test page. Wrong answers
    // would lead on just as well, as the exercise test shows; these are the ones from its first
    // case.
    for (const char* answer : {"PRINT alter", "COLOR 1,15", "GOTO 150", "REM", ""}) Answer(run, answer);
  }
  static void ToClosingBox(CourseRun& run) {
    ToQuiz(run);
    Answer(run, "10,30,40");
    // The solution stands on the same page as the quiz, so a single Enter leads from there to the
    // closing box. Nothing is typed into the box itself.
    Answer(run, "");
  }
};

TEST_F(Lektion2Test, ReadingPagesShowEveryRowInItsRole) {
  auto run = Start();
  // A page has to be checked before its Enter, since the answer replaces it with the next one.
  // After the last round the lesson waits at the age input and no longer at a pause.
  for (const Page& page : ReadingPages()) {
    ExpectPage(*run, page);
    // The chain names only this lesson: turning its pages starts no other program.
    EXPECT_EQ(run->Chain(), std::vector<std::string>{"lektion2"});
    Answer(*run, "");
  }
  // Page 9 waits for the age, below its listing.
  EXPECT_EQ(run->RowText(7), " Geben Sie ihr Alter ein:");
  // Rows and columns count from 1. The prompt takes 26 columns with its last blank, so the cursor
  // waits in column 27, although RowText gives the row without that blank.
  EXPECT_EQ(run->Cursor(), std::make_pair(7, 27));
  Answer(*run, "25");
  ExpectPage(*run, InputDemonstrationPage());
  Answer(*run, "");
  EXPECT_EQ(run->RowText(7), " Name :");
  // " Name : " fills 8 columns, which leaves the cursor in column 9.
  EXPECT_EQ(run->Cursor(), std::make_pair(7, 9));
  Answer(*run, "Anna");
  ExpectPage(*run, LineInputDemonstrationPage());
}

TEST_F(Lektion2Test, AgeDemonstrationPrintsTheNumberAsPrintDoes) {
  struct Case {
    std::string typed;
    std::string reply;
  };
  // The reply shows the number that was read, not the text that was typed: leading blanks are
  // skipped and reading stops at the first character that doesn't fit, so "12abc" gives 12. A
  // minus takes the place of the leading blank, which is why -3 has one blank before it where 25
  // has two.
  const Case cases[] = {
      {"25", " Sie sind  25  Jahre alt."},
      {"abc", " Sie sind  0  Jahre alt."},  // no number reads as 0
      {"", " Sie sind  0  Jahre alt."},
      {"-3", " Sie sind -3  Jahre alt."},
      {"12abc", " Sie sind  12  Jahre alt."},
      {"  7.5", " Sie sind  7.5  Jahre alt."},
  };
  // The age can be typed only once on the way through the lesson, so each case walks there afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    auto run = Start();
    ToAgeInput(*run);
    Answer(*run, c.typed);
    const std::string input_row = " Geben Sie ihr Alter ein: " + c.typed;
    // RowText comes without trailing blanks, so the expected row is cut in the same way. With
    // nothing typed, the prompt's own last blank goes and 25 of its 26 characters remain.
    EXPECT_EQ(run->RowText(7), input_row.substr(0, input_row.find_last_not_of(' ') + 1));
    EXPECT_EQ(run->RowText(8), c.reply);
    // Column 2 holds the "S" of "Sie", the first visible letter of the reply, and so stands for
    // the colour of the row.
    EXPECT_EQ(run->Attribute(8, 2), E);
    EXPECT_EQ(run->RowText(11), " LINE INPUT") << "the page goes on";
  }
}

TEST_F(Lektion2Test, NameDemonstrationEchoesTheLineAsTyped) {
  struct Case {
    std::string typed;
    int first_reply_row;
    std::vector<std::string> reply_rows;
  };
  // The reply's opening takes 12 columns, and 12 + 70 = 82 is more than the 80 of a row. The input
  // row still holds the name, as 8 + 70 = 78, so only the reply grows by a row.
  const std::string long_name = Times("x", 70);
  // LINE INPUT takes the whole line as it is: comma, colon and quotes neither split nor end it,
  // and blanks at both ends stay. The reply therefore shows three blanks before "Leerzeichen", one
  // from the text and two from the name.
  const Case cases[] = {
      {"Anna", 8, {" Sie heißen Anna."}},
      {"", 8, {" Sie heißen ."}},
      {"Müller, Hans: \"der Erste\"", 8, {" Sie heißen Müller, Hans: \"der Erste\"."}},
      {"  Leerzeichen  ", 8, {" Sie heißen   Leerzeichen  ."}},
      // Too long for the rest of the row: the name moves to the next row,
      // and the page, one row longer now, scrolls up by one row.
      {long_name, 7, {" Sie heißen", long_name + "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    auto run = Start();
    ToAgeInput(*run);
    Answer(*run, "25");
    Answer(*run, "");
    Answer(*run, c.typed);
    // Reply rows follow one another directly, so only the first row's number is kept in the case.
    for (std::size_t i = 0; i < c.reply_rows.size(); ++i) {
      EXPECT_EQ(run->RowText(c.first_reply_row + static_cast<int>(i)), c.reply_rows[i]);
    }
  }
}

// --- the test ----------------------------------------------------------------------

const std::string kPraise = Blanks(17) + "☻     R I C H T I G     ☻ ";

// The prompt keeps its last blank because the typed answer is appended to it directly. The
// correction stands two rows below, in the place where the praise would be.
struct ExerciseRows {
  std::string prompt;
  std::string correction;
};
// In the order of the questions; the answers and the expected results of a case use the same
// index. The wording isn't uniform: the exclamation marks grow from one to four, and the last row
// has one blank less after "ist :". The texts can't be built from one pattern.
const ExerciseRows kExercises[4] = {
    {" Befehl um den Inhalt der Variable  alter  aufzuführen : ", " Falsch !  Richtig ist :  PRINT alter"},
    {" Sie wollen den Bildschirm blau ( 1 ) auf weiß ( 15 ) färben : ",
     " Falsch !!  Richtig ist :  COLOR 1,15"},
    {" Sprung zur Programmzeile 150 : ", " Falsch !!!  Richtig ist :  GOTO 150"},
    {" Befehl zum Einleiten einer Kommentarzeile : ", " Falsch !!!!  Richtig ist : REM oder '"},
};

TEST_F(Lektion2Test, ExercisesAcceptOnlyTheirListedForms) {
  struct Case {
    std::array<std::string, 4> answers;
    std::array<bool, 4> right;
  };
  // Keywords pass in capitals, in small letters or with a first capital. For PRINT the variable
  // may be all capitals or all small whichever way the keyword is written, so "Print ALTER" passes
  // and "Print Alter" doesn't. The last case mixes right and wrong answers to show that each
  // exercise is judged by itself.
  const Case cases[] = {
      {{"PRINT alter", "COLOR 1,15", "GOTO 150", "REM"}, {true, true, true, true}},
      {{"PRINT ALTER", "Color 1,15", "Goto 150", "Rem"}, {true, true, true, true}},
      {{"print alter", "color 1,15", "goto 150", "rem"}, {true, true, true, true}},
      {{"Print alter", "COLOR 1,15", "GOTO 150", "'"}, {true, true, true, true}},
      {{"print ALTER", "COLOR 1,15", "GOTO 150", "REM"}, {true, true, true, true}},
      {{"Print ALTER", "COLOR 1,15", "GOTO 150", "REM"}, {true, true, true, true}},
      // A trailing or doubled blank, a blank after the comma, mixed case.
      {{"PRINT alter ", "COLOR 1, 15", "GOTO  150", "REM "}, {false, false, false, false}},
      {{"PRINT  alter", "Color 1,15 ", "GoTo 150", "REm"}, {false, false, false, false}},
      {{"Print Alter", "COLOR 4,1", "GOTO150", "''"}, {false, false, false, false}},
      {{"", "", "", ""}, {false, false, false, false}},
      {{" PRINT alter", "COLOR 1,15", "gosub 150", "rem"}, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answers \"" + c.answers[0] + "\", \"" + c.answers[1] + "\", \"" + c.answers[2] +
                 "\", \"" + c.answers[3] + "\"");
    auto run = Start();
    ToTest(*run);
    // The red test page waits for the first answer below its box.
    EXPECT_EQ(run->Cursor(), std::make_pair(6, Cells(kExercises[0].prompt) + 1));
    // A wrong answer isn't asked again: four lines lead to the foot of the page whatever they say,
    // so the page is checked once, with all the feedback on it.
    for (const std::string& answer : c.answers) Answer(*run, answer);

    // Only the heading is fixed here. The rows for the exercises depend on the case and are added
    // below.
    Page page{"11 test", T, {{1, kStarRow, T}, {2, " *                                       Test                                *", T}, {3, kStarRow, T}}, {}, AfterPause(24, 31)};
    for (int i = 0; i < 4; ++i) {
      // Each exercise takes four rows: prompts in rows 6, 10, 14 and 18, their feedback in rows 8,
      // 12, 16 and 20.
      const int row = 6 + 4 * i;
      page.exact.push_back({row, kExercises[i].prompt + c.answers[i], T});
      page.exact.push_back({row + 2, c.right[i] ? kPraise : kExercises[i].correction, T});
    }
    page.exact.push_back(PauseRow(24, 31));
    ExpectPage(*run, page);
  }
}

TEST_F(Lektion2Test, QuizAcceptsTheThreeFaultyLinesInAnyOrder) {
  struct Case {
    std::string typed;
    bool right;
  };
  // Order and blanks around the numbers don't matter, but there must be three entries and each has
  // to be 10, 30 or 40. So "10,30" fails for its count, "10,,40" for its empty entry, and
  // "20,50,60" names just the lines that are correct.
  const Case cases[] = {
      {"10,30,40", true}, {"30,40,10", true}, {"40,10,30", true}, {" 40 , 30 , 10", true},
      {"10,10,10", true},  // the same number three times is not detected
      {"10,20,30", false}, {"10,30", false}, {"10,,40", false}, {"", false},
      {"zehn,30,40", false}, {"20,50,60", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    auto run = Start();
    ToQuiz(*run);
    const std::string prompt = " das Programm ( 3 Eingaben durch Komma getrennt ) ? :  ";
    // The prompt is 55 columns wide with its two last blanks, so the answer begins in column 56.
    EXPECT_EQ(run->Cursor(), std::make_pair(11, Cells(prompt) + 1));
    Answer(*run, c.typed);
    const std::string prompt_row = prompt + c.typed;
    ExpectPage(
        *run,
        {"12 quiz",
         L,
         {{3, " 10 REM ------- Programm für Test ( Lektion 1 ) ------- : CLS", L},
          {4, " 20 LINE INPUT " + kQ + " Ihren Namen, bitte : " + kQ + ";ihrennamen$", L},
          {5, " 30 INPUT " + kQ + "Wie alt sind sind Sie ? ;wiealt", L},
          {6, " 40 PRINT a$", L},
          {7, " 50 PRINT " + kQ + " Sie heißen " + kQ + ";ihrennamen$;" + kQ + " und sind " + kQ + ";wiealt;" +
                  kQ + " Jahre alt." + kQ + " ",
           L},
          {8, " 60 END", L},
          {10, " Welche der aufgeführten Programmzeilen beinhalten Fehler oder gehören nicht in", T},
          {11, prompt_row, T},
          {13, c.right ? Blanks(9) + "☻            R I C H T I G           ☻ " : "   Leider nicht ganz korrekt !",
           T},
          {15, "                          Auflösung", T},
          {17, " Zeile 10:  Falsch, denn nach einem REM darf kein anderer Befehl mehr stehen !", T},
          {18, " Zeile 20:  Korrekt !", T},
          {19, " Zeile 30:  Falsch, denn das 2. Anführungszeichen für den Kommentar fehlt .", T},
          {20, " Zeile 40:  Falsch, denn die Variable a$ wurde nicht definiert.", T},
          {21, " Zeile 50:  Korrekt !", T},
          {22, " Zeile 60:  Korrekt !", T},
          PauseRow(24, 31)},
         {},
         AfterPause(24, 31)});
  }
}

// --- the closing box ---------------------------------------------------------------

// Its own part of the closing box: the box names lesson 3, and Enter starts
// it.
TEST_F(Lektion2Test, ClosingBoxOffersLessonThree) {
  auto run = Start();
  // Stops with the box still unanswered, so that its page and the chain can be checked before
  // Enter hands over to lesson 3.
  ToClosingBox(*run);
  ExpectPage(*run, ClosingBoxPage(BoxVariant::A, 3), {"lektion2"});
  ExpectEnterStarts(*run, "lektion2", "lektion3");
}

}  // namespace
}  // namespace tavolin
