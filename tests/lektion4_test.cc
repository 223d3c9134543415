// Lesson 4 as the user meets it: every page with its rows and colours, the
// four demonstrations (initials, the CHR$(14) text, the character for a
// typed code, the code of a pressed key), the four exercises on the red test
// page, and the closing box that offers lesson 5 (a stand-in here).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

// The trailing blank belongs to the prompt: with it the text is 50 characters long. Row 23 of page
// 8 uses this one constant both for the text and for the cursor position behind it, so the two
// expectations cannot drift apart.
constexpr std::string_view kTestPromptAndBlank = "Drücken Sie -ENTER- für einen abschließenden Test ";
// Used as the fourth value of the prose entry on page 8, so this sentence is tied to rows 7 to 10
// there while the prose around it is not spelled out.
constexpr std::string_view kPressAKey = " Drücken Sie bitte eine beliebige Taste !";

// Values go in order: page name, colour role of the page, exact rows, prose, cursor. A prose entry
// gives its first row and the number of rows, so {6, 3} covers rows 6 to 8 and {17, 4} rows 17 to
// 20. Row 22 is the result of the listing in row 10: 7 + 9999/3333 - 5*1 = 7 + 3 - 5 = 5, with the
// blank BASIC prints before a positive number.
Page ArithmeticPage() {
  return {"1 arithmetic",
          kExplanation,
          {
              {1, kStarRow},
              {2, " *                                     Funktionen                            *"},
              {3, kStarRow},
              {10, " 10 print 7+9999/3333-5*1", kListing},
              {11, "           │    │    │ │"},
              {12, "           │    │    │ └ Multiplikationszeichen (*)"},
              {13, "           │    │    └ Subtraktionszeichen (-)"},
              {14, "           │    └ Divisionszeichen (/)"},
              {15, "           └ Additionszeichen (+)"},
              {22, " 5"},
              PauseRow(24, 36),
          },
          {{6, 3}, {17, 4}},
          AfterPause(24, 36)};
}

// Row 22 carries the listing colour because it is a program line here, while the same row on the
// arithmetic page is program output. The pause starts at a column of its own on each page, so
// PauseRow and AfterPause must be given the same pair.
Page PowersPage() {
  return {"2 variables, powers, brackets",
          kExplanation,
          {
              {4, " 10 a=123 : b=456 : c=789", kListing},
              {5, " 20 print a+c-b", kListing},
              {14, " 10 potenz=8^5", kListing},
              {15, "            │"},
              {16, "            └ Potenzierungszeichen (^)"},
              {22, " 10 print (45+44)/3-32", kListing},
              PauseRow(24, 37),
          },
          {{2, 1}, {7, 6}, {18, 3}},
          AfterPause(24, 37)};
}

// The example splits one string in two: the first 5 characters of "34567 Eichhof" are the postcode
// and the last 7 the town. The prose in rows 13 and 22 stands between and below the two diagrams
// and so needs entries of its own.
Page LeftRightPage() {
  return {"3 LEFT$ and RIGHT$",
          kExplanation,
          {
              {5, " 10 wohnort$=\"34567 Eichhof\"", kListing},
              {6, " 20 plz$=LEFT$(wohnort$,5)", kListing},
              {7, "      │    │      │     │"},
              {8, "      │    │      │     └ Anzahl der zuzuweisenden Zeichen"},
              {9, "      │    │      └ Variable aus der die Zeichen gelesen werden ( Quellstring )"},
              {10, "      │    └ Befehl um die ersten ( Anzahl ) Zeichen zu lesen"},
              {11, "      └ Variable, der die Zeichen zugewiesen werden ( Zielstring )"},
              {15, " 30 ort$=RIGHT$(wohnort$,7)", kListing},
              {16, "     │      │       │    │"},
              {17, "     │      │       │    └ Anzahl der zuzuweisenden Zeichen"},
              {18, "     │      │       └ Quellstring"},
              {19, "     │      └ Befehl um die letzten ( Anzahl ) Zeichen zu lesen"},
              {20, "     └ Zielstring"},
              PauseRow(24, 34),
          },
          {{2, 2}, {13, 1}, {22, 1}},
          AfterPause(24, 34)};
}

// Describes the page after both names are entered. The names are echoed in rows 14 and 15 without
// a question mark, because the demonstrated LINE INPUT prints none, and the final full stop
// follows the initials directly. With empty names row 17 is therefore " Ihre Initialen sind .".
Page InitialsPage(std::string_view first_name, std::string_view last_name, std::string_view initials) {
  return {"4 initials",
          kExplanation,
          {
              {2, " Programmbeispiel :"},
              {4, " 10 LINE INPUT \" Bitte geben Sie ihren Vornamen ein : \";vorname$", kListing},
              {5, " 20 LINE INPUT \" Bitte geben Sie ihren Nachnamen ein : \";nachname$", kListing},
              {6, " 30 inieins$=LEFT$(vorname$,1)", kListing},
              {7, " 40 inizwei$=LEFT$(nachname$,1)", kListing},
              {8, " 50 initials$=inieins$+inizwei$", kListing},
              {9, " 60 print", kListing},
              {10, " 70 print \" Ihre Initialen sind \";initials$;\".\"", kListing},
              {12, " bewirkt folgendes :"},
              {14, " Bitte geben sie ihren Vornamen ein : " + std::string(first_name)},
              {15, " Bitte geben Sie ihren Nachnamen ein : " + std::string(last_name)},
              {17, " Ihre Initialen sind " + std::string(initials) + "."},
              PauseRow(24, 34),
          },
          {{19, 3}},
          AfterPause(24, 34)};
}

// Row 6 is also compared on its own by the initials test, as the proof that the lesson has moved
// on from page 4. If that listing line changes, both places have to change.
Page MidLenPage() {
  return {"5 MID$ and LEN",
          kExplanation,
          {
              {5, " 10 adesse$=\"M.Kleinhans, Am.Falkenberger Straße 14 , 34567 Eichhof\"", kListing},
              {6, " 20 straße$=MID$(adresse$,13,26)", kListing},
              {7, "       │      │      │     │  │"},
              {8, "       │      │      │     │  └ Anzahl der zuzuweisenden Zeichen"},
              {9, "       │      │      │     └ ab dem ..ten Zeichen sollen ... Zeichen einge-"},
              {10, "       │      │      │       lesen werden."},
              {11, "       │      │      └ Quellstring"},
              {12, "       │      └ Befehl, um Zeichen aus der Mitte des Strings zu lesen"},
              {13, "       └ Zielstring"},
              {17, " straße$ = \" Am. Falkenberger Straße 14 \"."},
              {23, " 30 laenge$=LEN(straße$)", kListing},
              PauseRow(24, 31),
          },
          {{2, 2}, {15, 2}, {18, 2}, {21, 1}},
          AfterPause(24, 31)};
}

// Row 19 has no leading blank, unlike the text rows around it: the printed string begins with
// CHR$(14) itself, so its note sign stands in column 1.
Page ChrPage() {
  return {"6 CHR$",
          kExplanation,
          {
              {10, " 10 print CHR$(2)", kListing},
              {12, " Mit der aufgeführten Programmzeile wird das Zeichen ☻ ausgegeben."},
              {14, " 10 x$=CHR$(14)+\" MUSIK \"+CHR$(14)", kListing},
              {15, " 20 print X$", kListing},
              {17, " bewirkt die Ausgabe von"},
              {19, "♫ MUSIK ♫"},
              PauseRow(24, 31),
          },
          {{2, 7}, {21, 2}},
          AfterPause(24, 31)};
}

// `typed` is the raw entry and `shown` what stands in row 9. The "? " in row 8 comes from INPUT
// with a semicolon, which adds it to the prompt. For codes whose character looks like a blank,
// `shown` is empty and the test reads the cell itself.
Page CodePage(std::string_view typed, std::string_view shown) {
  return {"7 character for a code, ASC",
          kExplanation,
          {
              {2, " 10 REM ---- Programm zum ausführen von Zeichen anhand des ASCII-Codes ----", kListing},
              {3, " 20 INPUT \" Bitte geben Sie den ASCII-Code ein : \";ascii", kListing},
              {4, " 30 print CHR$(ascii)", kListing},
              {6, " bewirkt folgendes"},
              {8, " Bitte geben Sie den ASCII-Code ein : ? " + std::string(typed)},
              {9, std::string(shown)},
              {14, " 10 x=ASC(q)", kListing},
              {15, "    │   │ │"},
              {16, "    │   │ └ Zeichen, dessen ASCII-Code zugewiesen werden soll"},
              {17, "    │   └ ASC-Funktion"},
              {18, "    └ Variable, der der ASCII-Code zugewiesen werden soll"},
              PauseRow(24, 32),
          },
          {{11, 2}, {20, 3}},
          AfterPause(24, 32)};
}

// Before a key is pressed (`reply` empty) and after it.
Page KeyCodePage(std::string_view reply) {
  // While the lesson polls, the cursor is expected in row 12, column 1, the place where the reply
  // will appear. There is no pause row yet.
  Page page{"8 key code, outlook",
                  kExplanation,
                  {
                      {2, " 10 REM -- Programm zur Ausgabe des ASCII-Codes des eingegebenen Zeichens --", kListing},
                      {3, " 20 x$=INKEY$ : IF x$=\"\" then goto 20", kListing},
                      {4, " 30 asciicode=ASC(x$)", kListing},
                      {5, " 40 print \" Der ASCII-Code von \";x$;\" ist \";ascii-code$;\".\"", kListing},
                  },
                  {{7, 4, kExplanation, std::string(kPressAKey)}},
                  {12, 1}};
  // A key press adds three things to the page: the reply in row 12, prose in rows 14 to 21 and the
  // red prompt in row 23. The cursor must be replaced as well, since it now waits behind that
  // prompt.
  if (!reply.empty()) {
    page.exact.push_back({12, std::string(reply)});
    page.exact.push_back(PauseRow(23, 12, kTestPromptAndBlank, kTest));
    page.prose.push_back({14, 8});
    page.cursor = AfterPause(23, 12, kTestPromptAndBlank);
  }
  return page;
}

// Enter at every page up to the one `pages_before` names (1 = the first).
void TakeToPage(CourseRun& run, int page) {
  // A failed ASSERT returns from this helper alone and the calling test goes on, so a start that
  // hangs is followed by further failures from the caller. The macro also requires the helper to
  // return void.
  ASSERT_TRUE(run.WaitForInput());
  // Pages 4 and 7 ask for input before their pause, so they need extra answers ahead of the Enter
  // that turns the page. On arrival at page 4 or 7 nothing is answered yet, because the loop ends
  // before the target page: TakeToPage(run, 4) sends three Enters and leaves the first name open.
  for (int current = 1; current < page; ++current) {
    if (current == 4) {
      Answer(run, "Anna");
      Answer(run, "Berg");
    } else if (current == 7) {
      Answer(run, "65");
    }
    Answer(run, "");
  }
}

// One continuous run, so each page is also checked for remains of the one before. A page with
// questions is compared after its answers are given, which is why the two names and the code
// precede their ExpectPage calls.
TEST(Lektion4, ShowsItsPagesRowByRowInTheirRoles) {
  CourseRun run("lektion4");
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, ArithmeticPage());
  // The chain lists the programs run so far; the lesson alone must be in it.
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion4"});
  Answer(run, "");
  ExpectPage(run, PowersPage());
  Answer(run, "");
  ExpectPage(run, LeftRightPage());
  Answer(run, "");
  Answer(run, "Anna");
  Answer(run, "Berg");
  ExpectPage(run, InitialsPage("Anna", "Berg", "AB"));
  Answer(run, "");
  ExpectPage(run, MidLenPage());
  Answer(run, "");
  ExpectPage(run, ChrPage());
  Answer(run, "");
  Answer(run, "65");
  ExpectPage(run, CodePage("65", "A"));
  Answer(run, "");
  // Nothing shows while the lesson polls for the key.
  ExpectPage(run, KeyCodePage(""));
  // A single key without Enter, followed by an explicit wait. The reply holds three blanks after
  // "von": the one in the text, the typed blank itself and the one before "ist". The number
  // appears as " 32 " because BASIC prints a positive number with a blank on both sides.
  run.Type(" ");
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, KeyCodePage(" Der ASCII-Code von   ist  32 ."));
}

TEST(Lektion4, InitialsAreTheFirstLettersOfTheTypedNames) {
  struct Case {
    std::string first, last, initials;
  };
  // Covers LEFT$ at its edges: an empty name adds nothing, so "" and "Berg" give "B"; a leading
  // blank counts as the first character, so " Ohm" gives "e "; case is kept; and an umlaut is one
  // character.
  const std::vector<Case> cases = {
      {"Anna", "Berg", "AB"},
      {"", "", ""},
      {"", "Berg", "B"},
      {"eva maria", " Ohm", "e "},
      {"Ülrike", "Ärger", "ÜÄ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("names \"" + c.first + "\" and \"" + c.last + "\"");
    CourseRun run("lektion4");
    TakeToPage(run, 4);
    Answer(run, c.first);
    Answer(run, c.last);
    ExpectPage(run, InitialsPage(c.first, c.last, c.initials));
    Answer(run, "");
    // The next page's listing shows that one Enter was enough after these names, including the
    // empty ones.
    EXPECT_EQ(run.RowText(6), " 20 straße$=MID$(adresse$,13,26)");
  }
}

// CHR$ of the typed number, rounded; a number without a character is told
// on the row, and the lesson goes on to its next page.
TEST(Lektion4, CodeDemonstrationShowsTheCharacterOfTheTypedCode) {
  const std::string no_character =
      " Zu diesem Wert gibt es kein Zeichen : der ASCII-Code geht von 0 bis 255.";
  // Codes 0 and 255 look like a blank: the cell itself tells whether the
  // character was written (32: nothing was, the cleared cell).
  constexpr int kNotChecked = -1;
  struct Case {
    std::string typed;
    std::string shown;
    // A character code is never negative, so -1 can mark the cases where the text of row 9 says
    // enough.
    int first_cell = kNotChecked;
  };
  // Rounding decides at both ends: 65.4 and 64.6 both become 65, -0.4 becomes 0 and is accepted,
  // but 255.5 becomes 256 and -0.6 becomes -1, which are refused. Text that is no number, and an
  // empty entry, count as 0. &H41 is hexadecimal for 65. Codes 12 and 13 leave the cell at 32, and
  // 1E39 gets the message like other numbers out of range.
  const std::vector<Case> cases = {
      {"65", "A"},        {"65.4", "A"},    {"64.6", "A"},        {"  97", "a"},
      {"232", "Φ"},       {"255", "", 255}, {"0", "", 0},         {"A", "", 0},
      {"", "", 0},        {"2", "☻"},       {"&H41", "A"},        {"-0.4", "", 0},
      {"13", "", 32},     {"12", "", 32},   {"256", no_character}, {"255.5", no_character},
      {"-1", no_character}, {"-0.6", no_character}, {"99999", no_character}, {"1E39", no_character},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code \"" + c.typed + "\"");
    CourseRun run("lektion4");
    TakeToPage(run, 7);
    Answer(run, c.typed);
    ExpectPage(run, CodePage(c.typed, c.shown));
    if (c.first_cell != kNotChecked) {
      EXPECT_EQ(run.Character(9, 1), c.first_cell);
      // The neighbouring cell must still be a blank, so exactly one character was written.
      EXPECT_EQ(run.Character(9, 2), ' ');
    }
    Answer(run, "");
    // This is row 3 of page 8. Reaching it shows that a refused number does not stop the lesson or
    // make it ask again.
    EXPECT_EQ(run.RowText(3), " 20 x$=INKEY$ : IF x$=\"\" then goto 20");
  }
}

// The code of the key's first character; a key without a character gives
// code 0 and its scan code, and both are printed.
TEST(Lektion4, KeyCodeDemonstrationReportsThePressedKey) {
  struct Case {
    std::string name;
    std::uint16_t word;
    std::string reply;
  };
  // The low byte of a word is the character, as the replies show: 0x1E61 ends in 0x61, which is
  // 97, and 0x2884 in 0x84, which is 132. For Up the reply has two blanks before the H, one from
  // the text and one from the cell of code 0. Enter's character takes no cell, so just the two
  // blanks of the text remain.
  const std::vector<Case> cases = {
      {"space", 0x3920, " Der ASCII-Code von   ist  32 ."},
      {"a", 0x1E61, " Der ASCII-Code von a ist  97 ."},
      {"ä", 0x2884, " Der ASCII-Code von ä ist  132 ."},
      {"Enter", testing::KeyWord(Key::Enter), " Der ASCII-Code von  ist  13 ."},
      {"Esc", testing::KeyWord(Key::Esc), " Der ASCII-Code von ← ist  27 ."},
      {"Up", testing::KeyWord(Key::Up), " Der ASCII-Code von  H ist  0 ."},
      {"F1", testing::KeyWord(Key::F1), " Der ASCII-Code von  ; ist  0 ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.name);
    CourseRun run("lektion4");
    TakeToPage(run, 8);
    // PressWord sends the whole word, so a case can name the key as well as its character. Like
    // Type, it needs a WaitForInput before the screen is read.
    run.PressWord(c.word);
    ASSERT_TRUE(run.WaitForInput());
    ExpectPage(run, KeyCodePage(c.reply));
    // No key may leave the lesson from here, Esc included: it is reported as code 27 and the chain
    // stays at one program.
    EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion4"});
  }
}

const std::string kRight = Blanks(21) + "☻    R I C H T I G    ☻";

// The page after all four answers. Both vectors need four entries, since they are indexed without
// a check. Answers stand where they were typed, so the blank before them belongs to the question:
// rows 6, 11 and 16 have one, row 20 has none after its colon. The prose list is empty because the
// wording of this page is compared in full.
Page TestPage(const std::vector<std::string>& answers, const std::vector<std::string>& feedback) {
  return {"9 test",
          kTest,
          {
              {1, kStarRow, kTest},
              {2, " *                                       Test                                *", kTest},
              {3, kStarRow, kTest},
              {5, " Sie wollen die ersten 4 Zeichen des Strings  ort$  der Variable  plz$ zu-", kTest},
              {6, " weisen : " + answers[0], kTest},
              {8, feedback[0], kTest},
              {10, " Sie wollen die Länge des Strings  adresse$  der Variable  laenge  zuweisen :", kTest},
              {11, " " + answers[1], kTest},
              {13, feedback[1], kTest},
              {15, " Sie wollen der Variable  x$  ein Zeichen mit dem ASCII-Code 232 ( Φ ) zuwei-", kTest},
              {16, " sen : " + answers[2], kTest},
              {18, feedback[2], kTest},
              {20, " Sie wollen das Ergebnis der Faktoren 9 und 11 ausPRINTen :" + answers[3], kTest},
              {22, feedback[3], kTest},
              PauseRow(24, 30),
          },
          {},
          AfterPause(24, 30)};
}

TEST(Lektion4, TestPageChecksFourStatements) {
  // The number of exclamation marks and the spacing differ from exercise to exercise, so the
  // corrections cannot be built from one pattern.
  const std::vector<std::string> wrong = {
      " Leider Falsch !  Richtig ist :  plz$=LEFT$(ort$,4)",
      " Leider Falsch !! Richtig ist :  laenge=LEN(adresse$)",
      " Leider Falsch !!!  Richtig ist :  x$=CHR$(232)",
      " Leider Falsch !  Richtig ist :  PRINT 9*11",
  };
  struct Case {
    std::vector<std::string> answers;
    std::vector<bool> right;
  };
  // The accepted spellings are capital keywords with small variable names, all small and all
  // capitals; 11*9 is as good as 9*11. Mixtures fail: LEN(ADRESSE$) with a small laenge is wrong.
  // The statement is compared, not its value, so PRINT 99 is wrong although 9*11 is 99.
  const std::vector<Case> cases = {
      {{"plz$=LEFT$(ort$,4)", "laenge=LEN(adresse$)", "x$=CHR$(232)", "print 9*11"}, {true, true, true, true}},
      {{"plz$=left$(ort$,4)", "laenge=len(adresse$)", "x$=chr$(232)", "PRINT 11*9"}, {true, true, true, true}},
      {{"PLZ$=LEFT$(ORT$,4)", "LAENGE=LEN(ADRESSE$)", "X$=CHR$(232)", "print 11*9"}, {true, true, true, true}},
      {{"", "", "", "PRINT 9*11"}, {false, false, false, true}},
      // A blank after the comma or around "*", mixed case, a trailing blank.
      {{"plz$=LEFT$(ort$, 4)", "Laenge=LEN(adresse$)", "x$=CHR$(232) ", "print 9 * 11"},
       {false, false, false, false}},
      {{"plz$ = LEFT$(ort$,4)", "laenge=LEN(adresse$)", "x$=Chr$(232)", "PRINT 9* 11"},
       {false, true, false, false}},
      {{"plz$=LEFT$(ort$,4)", "laenge=LEN(ADRESSE$)", "x$=CHR$(232)", "PRINT 99"}, {true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answers \"" + c.answers[0] + "\", \"" + c.answers[1] + "\", \"" + c.answers[2] + "\", \"" +
                 c.answers[3] + "\"");
    CourseRun run("lektion4");
    // Page 8 polls for a key, so it takes a bare "x" first; the Enter after it leaves the prompt
    // for the test page.
    TakeToPage(run, 8);
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run, "");
    for (const std::string& answer : c.answers) Answer(run, answer);
    std::vector<std::string> feedback;
    // Index i joins answer, verdict and correction of the same exercise, so the three lists must
    // keep the order of the questions on the page.
    for (std::size_t i = 0; i < c.right.size(); ++i) feedback.push_back(c.right[i] ? kRight : wrong[i]);
    ExpectPage(run, TestPage(c.answers, feedback));
  }
}

// The box starts another program, so these runs need a folder holding both lessons. The
// constructor fills it before a test body creates its CourseRun.
class Lektion4ClosingBox : public ProgramFolderTest {
 protected:
  Lektion4ClosingBox() {
    folder_.Add("lektion4");
    AddStandIn(folder_, "lektion5");
  }

  static void TakeToClosingBox(CourseRun& run) {
    TakeToPage(run, 8);
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    Answer(run, "");
    // Five Enters: four empty answers and the pause of the test page. Empty answers are wrong
    // ones, so this also relies on the box being reached whatever the result of the test.
    for (int input = 0; input < 5; ++input) Answer(run, "");
  }
};

// Its own part of the closing box: box A names lesson 5, and Enter starts
// it.
TEST_F(Lektion4ClosingBox, ShowsBoxAVariantNamingLessonFiveAndEnterStartsIt) {
  // Options() ties the run to the prepared folder; the other tests of this lesson start without it
  // because they never leave lektion4.
  CourseRun run("lektion4", Options());
  TakeToClosingBox(run);
  ExpectPage(run, ClosingBoxPage(BoxVariant::A, 5));
  // Must come last, since Enter replaces the lesson on the screen and the box can no longer be
  // compared.
  ExpectEnterStarts(run, "lektion4", "lektion5");
}

}  // namespace
}  // namespace tavolin
