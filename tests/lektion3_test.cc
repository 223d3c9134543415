// Lesson 3 as the user meets it: every page with its rows and colours, the
// town demonstration, the SWAP exercise and the line-number quiz on one red
// test page, the red solution page, and the closing box that offers lesson 4
// (a stand-in). What every lesson's closing box does with its answers and
// how a chain of lessons unwinds is the skeleton's, tested in
// lesson_skeleton_test.cc.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

// The faulty listing of the quiz, as the test page and the solution show it.
const std::vector<std::string> kFaultyListing = {
    " 10 REM ----------- Programm für den Test von Lektion 3 -----------",
    " 20 LINE INPUT \" Ihren Namen, bitte : \";dername",
    " 30 LINE INPUT \" Ihren Vornamen, bitte : \";vorname$",
    " 40 SWAP dername$:vorname",
    " 50 PRINT \" Sie heißen \";dername$;vorname$\".\"",
    " ...",
    " 100 zahl%=100000",
};

std::vector<ExactRow> ListingRows(int first_row) {
  std::vector<ExactRow> rows;
  for (const std::string& text : kFaultyListing) rows.push_back({first_row++, text, kTest});
  return rows;
}

const std::string kSwapRight = Blanks(24) + "☻      R I C H T I G     ☻  ";
const std::string kSwapWrong = "   Leider FALSCH !  Richtig ist :  SWAP vorname$,nachname$";
const std::string kQuizRight = Blanks(26) + "☻   Alles  R I C H T I G   ☻ ";
const std::string kQuizWrong = "  Leider nicht ganz korrekt !  Richtig ist: 20,40,100";

Page KindsOfDataPage() {
  return {"1 kinds of data",
          kExplanation,
          {
              {1, kStarRow},
              {2, " *                             LEKTION 3 - Variablen                         *"},
              {3, kStarRow},
              {10, " Numerische Daten"},
              {13, " Alphanumerische Daten"},
              {18, " 10 vorname$=\"Friedrich\" ", kListing},
              {19, "        │            │"},
              {20, "        │            └ String/Zeichenkette ( in \"...\" eingeschlossen )"},
              {21, "        │"},
              {22, "        └ Stringvariable ( durch ein $ makiert )"},
              PauseRow(24, 31),
          },
          {{6, 3}, {11, 1}, {14, 3}},
          AfterPause(24, 31)};
}

Page StringVariablesPage(const std::vector<ExactRow>& demonstration) {
  Page page{"2 string variables",
                  kExplanation,
                  {
                      {6, " 10 hallo$=\" Hallöchen und viel Spaß mit dem Tavoline !\"", kListing},
                      {7, " 20 PRINT hallo$", kListing},
                      {9, " bewirkt die Ausgabe von :"},
                      {11, " Hallöchen und viel Spaß mit dem Tavoline !"},
                      {16, " 10 LINE INPUT \" Bitte geben Sie ihren Wohnort ein : \";wohnort$", kListing},
                      {17, " 20 PRINT \" Sie wohnen in \";wohnort$;\".\"", kListing},
                      {19, " bewirkt folgendes :"},
                      PauseRow(24, 34),
                  },
                  {{2, 3}, {13, 2}},
                  AfterPause(24, 34)};
  page.exact.insert(page.exact.end(), demonstration.begin(), demonstration.end());
  return page;
}

Page IntegerVariablesPage() {
  return {"3 integer variables",
          kExplanation,
          {
              {8, " Integer-Variablen"},
              {14, " 10 hausnummer%=20.80", kListing},
              {15, " 20 PRINT hausnummer%", kListing},
              {17, " das Ergebnis ist, nicht wie erwartet 20.80, sondern :"},
              {19, " 21"},
              PauseRow(24, 28),
          },
          {{2, 5}, {9, 4, kExplanation, "Beispiel :"}, {21, 2}},
          AfterPause(24, 28)};
}

Page PrecisionPage() {
  return {"4 single and double precision",
          kExplanation,
          {
              {2, " Variablen des Typs Einfache Genauigkeit"},
              {8, " 10 rechnung!=499999*1.5", kListing},
              {9, " 20 print rechnung!", kListing},
              {14, " 749998.5"},
              {16, " Variablen des Typs Doppelte Genauigkeit"},
              PauseRow(24, 37),
          },
          {{4, 3}, {11, 2}, {18, 4}},
          AfterPause(24, 37)};
}

Page SystemVariablesPage() {
  return {"5 system variables, arrays, SWAP",
          kExplanation,
          {
              {2, " System-Variablen"},
              {7, " TIME$", kListing},
              {10, " DATE$", kListing},
              {18, " SWAP", kListing},
              {22, " 10 SWAP vorname$,nachname$", kListing},
              PauseRow(24, 16, kTestPrompt, kTest),
          },
          {{3, 3}, {8, 1}, {12, 1}, {14, 3}, {19, 2, kExplanation, "Beispiel :"}},
          AfterPause(24, 16, kTestPrompt)};
}

Page TestPage(std::string_view swap_answer, std::string_view swap_feedback, std::string_view quiz_answer,
                    std::string_view quiz_feedback) {
  Page page{"6 test",
                  kTest,
                  {
                      {1, kStarRow, kTest},
                      {2, " *                                       Test                                *", kTest},
                      {3, kStarRow, kTest},
                      {5, " Sie wollen die Inhalte der Variablen  vorname$  und  nachname$  vertauschen :", kTest},
                      {6, " " + std::string(swap_answer), kTest},
                      {8, std::string(swap_feedback), kTest},
                      {19, " In welchen Programmzeilen stecken Fehler (3 Eingaben durch Kommata getrennt):", kTest},
                      {20, " ? " + std::string(quiz_answer), kTest},
                      {22, std::string(quiz_feedback), kTest},
                      PauseRow(24, 36, "weiter mit -ENTER-", kTest),
                  },
                  {},
                  AfterPause(24, 36)};
  const auto listing = ListingRows(11);
  page.exact.insert(page.exact.end(), listing.begin(), listing.end());
  return page;
}

Page SolutionPage() {
  Page page{"7 solution",
                  kTest,
                  {
                      {11, "                                Auflösung", kTest},
                      {13, " Zeile  10 :  Korrekt !", kTest},
                      {14, " Zeile  20 :  Falsch, die Variable muß eine des Typs String ($) sein.", kTest},
                      {15, " Zeile  30 :  Korrekt !", kTest},
                      {16, " Zeile  40 :  Falsch, an Stelle des Doppelpunktes muß ein Komma stehen", kTest},
                      {17, " Zeile  50 :  Korrekt !", kTest},
                      {18, " Zeile 100 :  Der Wert 100000 paßt nicht zum Variablentyp Integer.", kTest},
                      PauseRow(22, 35, "weiter mit -ENTER-", kTest),
                  },
                  {},
                  AfterPause(22, 35)};
  const auto listing = ListingRows(2);
  page.exact.insert(page.exact.end(), listing.begin(), listing.end());
  return page;
}

// Enter at the pages before the town, the town, Enter up to the test.
void TakeToTestPage(CourseRun& run, std::string_view town = "Berlin") {
  ASSERT_TRUE(run.WaitForInput());
  Answer(run, "");
  Answer(run, town);
  for (int pause = 0; pause < 4; ++pause) Answer(run, "");
}

TEST(Lektion3, ShowsItsFivePagesRowByRowInTheirRoles) {
  CourseRun run("lektion3");
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, KindsOfDataPage());
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion3"});
  Answer(run, "");
  Answer(run, "Kassel");
  ExpectPage(run, StringVariablesPage({{21, " Bitte geben Sie ihren Wohnort ein : Kassel"},
                                       {22, " Sie wohnen in Kassel."}}));
  // Any line goes on at a pause, a text as well as Enter alone.
  Answer(run, "abc");
  ExpectPage(run, IntegerVariablesPage());
  Answer(run, "");
  ExpectPage(run, PrecisionPage());
  Answer(run, "");
  ExpectPage(run, SystemVariablesPage());
}

// Whatever is typed comes back in the reply row; a town that does not fit
// after " Sie wohnen in " goes to the next row, as PRINT puts an item that
// does not fit, and the page scrolls up under it.
TEST(Lektion3, TownDemonstrationRepliesWithTheTypedTown) {
  const std::string fits_the_row(65, 'T');  // 15 + 65 = 80 columns: only "." moves on
  const std::string too_long(66, 'L');
  struct Case {
    std::string town;
    std::vector<ExactRow> rows;  // as the page stands at its pause
  };
  const std::vector<Case> cases = {
      {"", {{21, " Bitte geben Sie ihren Wohnort ein :"}, {22, " Sie wohnen in ."}}},
      {"Bad Wildungen", {{21, " Bitte geben Sie ihren Wohnort ein : Bad Wildungen"},
                         {22, " Sie wohnen in Bad Wildungen."}}},
      {" ,Köln: \"am Rhein\" ", {{21, " Bitte geben Sie ihren Wohnort ein :  ,Köln: \"am Rhein\""},
                                 {22, " Sie wohnen in  ,Köln: \"am Rhein\" ."}}},
      // The typed town takes two rows; reply and town push the page up two.
      {fits_the_row, {{19, " Bitte geben Sie ihren Wohnort ein : " + fits_the_row.substr(0, 43)},
                      {20, fits_the_row.substr(43)},
                      {21, " Sie wohnen in " + fits_the_row},
                      {22, "."}}},
      {too_long, {{19, " Bitte geben Sie ihren Wohnort ein : " + too_long.substr(0, 43)},
                  {20, too_long.substr(43)},
                  {21, " Sie wohnen in"},
                  {22, too_long + "."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("town \"" + c.town + "\"");
    CourseRun run("lektion3");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run, "");
    Answer(run, c.town);
    for (const ExactRow& row : c.rows) EXPECT_EQ(run.RowText(row.row), row.text) << run.Screen();
    EXPECT_EQ(run.RowText(23), "");
    EXPECT_EQ(run.RowText(24), Blanks(34) + "weiter mit -ENTER-");
    EXPECT_EQ(run.Cursor(), AfterPause(24, 34));
    // The next page follows as usual.
    Answer(run, "");
    EXPECT_EQ(run.RowText(8), " Integer-Variablen");
  }
}

TEST(Lektion3, TestPageChecksTheSwapAndTheFaultyLines) {
  struct Case {
    std::string swap;
    bool swap_right;
    std::string quiz;
    bool quiz_right;
  };
  const std::vector<Case> cases = {
      {"swap vorname$,nachname$", true, "100,40,20", true},
      {"SWAP VORNAME$,NACHNAME$", true, "20,100,40", true},
      {"Swap VORNAME$,NACHNAME$", true, "20, 40, 100", true},
      // A blank after the comma, the variables the other way round (the same
      // effect in BASIC), a trailing blank, mixed case, nothing at all.
      {"swap vorname$, nachname$", false, "20,40", false},
      {"swap nachname$,vorname$", false, "30,20,100", false},
      {"SWAP vorname$,nachname$ ", false, "zwanzig", false},
      {"SWAP Vorname$,Nachname$", false, "", false},
      {"", false, "20,40,100,30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answers \"" + c.swap + "\" and \"" + c.quiz + "\"");
    CourseRun run("lektion3");
    TakeToTestPage(run);
    Answer(run, c.swap);
    Answer(run, c.quiz);
    ExpectPage(run, TestPage(c.swap, c.swap_right ? kSwapRight : kSwapWrong, c.quiz,
                             c.quiz_right ? kQuizRight : kQuizWrong));
  }
}

TEST(Lektion3, SolutionIsShownInRedWhateverTheAnswers) {
  for (const std::string_view quiz : {"20,40,100", "1,2,3"}) {
    SCOPED_TRACE(std::string("quiz answer ") + std::string(quiz));
    CourseRun run("lektion3");
    TakeToTestPage(run);
    Answer(run, "swap vorname$,nachname$");
    Answer(run, quiz);
    Answer(run, "");
    ExpectPage(run, SolutionPage());
    Answer(run, "");
    // The box on the page the red pause cleared.
    ExpectPage(run, ClosingBoxPage(BoxVariant::A, 4, kTest));
    EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion3"});
  }
}

// Its own part of the closing box: Enter starts lesson 4, the lesson the box
// names (the box itself is checked above).
TEST(Lektion3, ClosingBoxOffersLessonFour) {
  ProgramFolder programs;
  programs.Add("lektion3");
  AddStandIn(programs, "lektion4");
  CourseRun run("lektion3", InFolder(programs));
  TakeToTestPage(run);
  for (int input = 0; input < 4; ++input) Answer(run, "");
  ExpectPage(run, ClosingBoxPage(BoxVariant::A, 4, kTest), {"lektion3"});
  ExpectEnterStarts(run, "lektion3", "lektion4");
}

}  // namespace
}  // namespace tavolin
