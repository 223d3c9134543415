// Lesson 5 at the keyboard: its seven screens with the IF THEN question, the
// INKEY$ key wait and the INPUT$ password loop, the two test screens, and
// the closing box that offers lesson 6.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

// Sends the text without Enter, for the places where the lesson reads single keys: the INKEY$ wait
// and the password. Answer is for the line entries and pauses. A failure prints the screen, as the
// stop may be several pages before the point the test wanted to reach.
void TypeAndWait(CourseRun& run, std::string_view text) {
  run.Type(text);
  ASSERT_TRUE(run.WaitForInput()) << run.Screen();
}

// From the start to the question of the IF THEN example (screen 3).
void ToQuestion(CourseRun& run) {
  // The other three helpers build on this one, so the first wait after the start happens here and
  // nowhere else. Each helper expects a fresh run: calling two of them on the same run would
  // repeat the keys from the beginning. The two Enters leave screens 1 and 2.
  ASSERT_TRUE(run.WaitForInput());
  Answer(run);
  Answer(run);
}

// To the INKEY$ key wait (screen 4).
void ToKeyWait(CourseRun& run) {
  ToQuestion(run);
  // The right answer "basic" is given, then Enter for the pause below the reply. Screen 4 polls
  // the keyboard, so the run now waits for a bare key.
  Answer(run, "basic");
  Answer(run);
}

// To the password (screen 6).
void ToPassword(CourseRun& run) {
  ToKeyWait(run);
  // The x ends the polling; the two Enters then leave screens 4 and 5, whose pauses read a line.
  TypeAndWait(run, "x");
  Answer(run);
  Answer(run);
}

// To the first question of the test.
void ToTest(CourseRun& run) {
  ToPassword(run);
  // Seven letters complete the password without Enter. The following Enters leave screen 6 and the
  // red prompt of screen 7, so the first question of the test is open.
  TypeAndWait(run, "kolibri");
  Answer(run);
  Answer(run);
}

const std::string kTitleRow =
    " *                     LEKTION 5 - weitere Befehle & Funktionen              *";

// Asking is the screen with the question still open, Answered the same screen once a line was
// entered and the pause has appeared.
enum class Stage { Asking, Answered };

// Row 21 is left to the caller, because it holds the question together with whatever was typed.
// `reply` has a meaning only for Answered, since the Asking page is returned before it is looked
// at.
Page Screen3(Stage stage, bool reply = false) {
  Page screen{.name = "3 IF THEN",
              .cleared = kExplanation,
              .exact = {{2, " IF THEN", kListing},
                        {5, " \" Wenn dies gleich das, dann tue jenes\" übersetzen. Beispiel :"},
                        {7, " 10 PRINT \" kleine Frage :\"", kListing},
                        {8, " 20 LINE INPUT \" Welches ist ihre Lieblingsprogrammiersprache :\";antwort$", kListing},
                        {9, " 30 IF antwort$=\"basic\" THEN PRINT \" Sie sind hier richtig !\" ", kListing},
                        {10, "    │     │        │      │      │"},
                        {11, "    │     └───┬────┘      │      └ Befehl, der ausgeführt wird wenn die Be-"},
                        {12, "    │         │           │        dingung erfüllt wurde."},
                        {13, "    │         │           └ Teil der IF THEN-Abfrage"},
                        {14, "    │         └ Wenn die Bedingung erfüllt, also der Inhalt der Variable ant-"},
                        {15, "    │           wort$ gleich \"basic\" ist, ..."},
                        {16, "    └ Teil der IF THEN-Abfrage"},
                        {18, " Ergebnis des kleinen Programmes :"},
                        {20, " kleine Frage :"}},
              .prose = {{3, 2}},
              .checked_elsewhere = {21},
              .prose_rules = kLessonProseWithCompounds};
  if (stage == Stage::Asking) return screen;
  // The reply pushes the pause down: with it, row 22 holds the text, row 23 is empty and the pause
  // stands in row 24; without it, row 22 is empty and the pause stands in row 23.
  if (reply) screen.exact.push_back({22, " Sie sind hier richtig !"});
  // Without the reply, the empty row and the pause stand one row higher.
  screen.exact.push_back({reply ? 24 : 23, Pause(31)});
  return screen;
}

// One run through the seven screens in order. Each Answer or TypeAndWait leaves the screen just
// compared, so no check can move past the input that follows it.
TEST(Lektion5, ScreensShowTheirRowsInTheirRoles) {
  CourseRun run("lektion5");
  ASSERT_TRUE(run.WaitForInput());
  // Row 12 is listed as exact although the prose from row 9 runs over four rows and reaches it:
  // the short end of that paragraph is fixed to the letter as well.
  ExpectPage(run, {.name = "1 WIDTH",
                   .exact = {{1, kStarRow},
                             {2, kTitleRow},
                             {3, kStarRow},
                             {8, " WIDTH", kListing},
                             {12, " Modus.  :"},
                             {14, " WIDTH 40", kListing},
                             {17, " WIDTH 80", kListing},
                             {24, Pause(35)}},
                   .prose = {{5, 2}, {9, 4}, {15, 1}, {18, 1}, {20, 3}},
                   .prose_rules = kLessonProseWithCompounds});

  Answer(run);
  ExpectPage(run, {.name = "2 VIEW PRINT",
                   .exact = {{2, " VIEW PRINT", kListing},
                             {5, " z.B. am oberen Bildschirmrand \" stehenlassen \". Die Einschrän-"},
                             {9, " 10 VIEW PRINT 4 TO 21", kListing},
                             {10, "               │     │"},
                             {11, "               │     └ ab Zeile 21 kann der Bildschirm nicht mehr verwendet"},
                             {12, "               │       werden."},
                             {13, "               └ bis Zeile 4 ist der Bildschirm gesperrt"},
                             {24, Pause(37)}},
                   .prose = {{3, 2}, {6, 2}, {15, 2}, {18, 5}},
                   .prose_rules = kLessonProseWithCompounds});

  Answer(run);
  ExpectPage(run, Screen3(Stage::Asking));
  // The question is 48 characters long including its last blank, so the entry begins in column 49.
  // Comparing the padded row also shows that nothing else stands behind the question.
  EXPECT_EQ(run.Row(21), Padded(" Welches ist ihre Lieblingsprogrammiersprache : "));
  EXPECT_EQ(run.Cursor(), std::make_pair(21, 49));

  // The first Answer replies to the question, the second ends the pause that appears after it.
  Answer(run, "basic");
  Answer(run);
  ExpectPage(run, {.name = "4 INKEY$ before the key",
                   .exact = {{2, " INKEY$", kListing},
                             {6, " 10 PRINT \" Bitte drücken Sie eine Taste !\"", kListing},
                             {7, " 20 x$=INKEY$ : IF x$=\"\" then goto 10", kListing},
                             {8, " 30 PRINT \" Sie haben eine Taste gedrückt !\"", kListing},
                             {14, " Bitte drücken Sie eine Taste !"}},
                   .prose = {{3, 2}, {10, 3}},
                   .prose_rules = kLessonProseWithCompounds});
  EXPECT_FALSE(run.CursorVisible()) << "the cursor stays as the lesson found it";

  // The same rows as before the key, plus the message in row 15, the hint from row 17 and the
  // pause. Keeping the earlier rows in the list shows that the screen was added to, not redrawn
  // without them.
  TypeAndWait(run, "x");
  ExpectPage(run, {.name = "4 INKEY$ after the key",
                   .exact = {{2, " INKEY$", kListing},
                             {6, " 10 PRINT \" Bitte drücken Sie eine Taste !\"", kListing},
                             {7, " 20 x$=INKEY$ : IF x$=\"\" then goto 10", kListing},
                             {8, " 30 PRINT \" Sie haben eine Taste gedrückt !\"", kListing},
                             {14, " Bitte drücken Sie eine Taste !"},
                             {15, " Sie haben eine Taste gedrückt !"},
                             {23, Pause(32)}},
                   .prose = {{3, 2}, {10, 3}, {17, 4}},
                   .prose_rules = kLessonProseWithCompounds});
  EXPECT_TRUE(run.RowText(17).starts_with(" Hinweis für die Praxis"));

  Answer(run);
  ExpectPage(run, {.name = "5 INPUT$",
                   .exact = {{1, " INPUT$", kListing},
                             {9, " 10 x$=INPUT$(5)", kListing},
                             {10, "    │         └ Anzahl der einzulesenden Zeichen"},
                             {11, "    └ Variable der die Zeichen zugewiesen werden sollen"},
                             {13, " 10 CLS : PRINT ", kListing},
                             {14, " 20 PRINT \" Paßwort :  *******\"", kListing},
                             {15, " 30 LOCATE 2,13,1 ", kListing},
                             {16, " 40 passwort$=INPUT$(7)", kListing},
                             {17, " 50 IF passwort$<>\"kolibri\" then goto 10", kListing},
                             {18, " 60 PRINT \" RICHTIG !!!\" ", kListing},
                             {24, Pause(35)}},
                   .prose = {{2, 6}, {20, 3}},
                   .prose_rules = kLessonProseWithCompounds});
  // The prose above the pause has to name the password, because the next screen will not go on
  // without it.
  EXPECT_NE(run.RowText(21).find("\"kolibri\""), std::string::npos) << run.RowText(21);

  Answer(run);
  // No Enter after the password. Its success text is printed from the cursor's column 13: "
  // RICHTIG !!!" is 12 characters long and so covers the seven stars in columns 13 to 19.
  TypeAndWait(run, "kolibri");
  ExpectPage(run, {.name = "6 the password, then LPRINT and LLIST",
                   .exact = {{2, " Vergessen Sie nicht : Das Paßwort (kolibri) in Kleinbuchstaben !"},
                             {4, " Paßwort :   RICHTIG !!!"},
                             {9, " 10 LPRINT \" Dieser Tavoline ist ... .\" ", kListing},
                             {10, "      │               │"},
                             {11, "      │               └ Text, der auf dem Drucker ausgegeben werden soll"},
                             {12, "      │                 hier können auch Variablen und Funktionen stehen"},
                             {13, "      └ Befehl zum ausdrucken von ..."},
                             {20, " 20 LLIST 50-150", kListing},
                             {21, "           │   └ bis Programmzeile ..."},
                             {22, "           └ von Programmzeile ..."},
                             {24, Pause(30)}},
                   .prose = {{6, 2}, {15, 2}, {18, 1}},
                   .prose_rules = kLessonProseWithCompounds});

  Answer(run);
  ExpectPage(run, {.name = "7 LCOPY and ON ERROR GOTO",
                   .cleared = kExplanation,
                   .exact = {{2, " Der folgende Befehl ist zum Ausdrucken des Bildschirminhaltes :"},
                             {4, " LCOPY", kListing},
                             {14, " ON ERROR GOTO 200", kListing},
                             {15, "  └────┼────┘   │"},
                             {16, "       │        └ zu dieser Programmzeile wird gesprungen, wenn ein Fehler"},
                             {17, "       │          auftritt."},
                             {18, "       │"},
                             {19, "       └ ON ERROR GOTO-Befehl - Man könnte ihn mit \" Wenn ein Fehler auf-"},
                             {20, "         tritt gehe zu ...\" übersetzen."}},
                   .prose = {{6, 2}, {10, 3}},
                   .checked_elsewhere = {23},
                   .prose_rules = kLessonProseWithCompounds});
  // The announcing prompt from column 15, in the test's red.
  EXPECT_EQ(run.Row(23), Padded(Blanks(14) + "Drücken Sie -ENTER- für einen abschließenden Test"));
  // The colour changes exactly where the prompt begins: column 14 is still the explanation colour
  // and column 15 already the test colour. Row 23 is kept out of the page description for this
  // reason. The prompt has 49 characters, so it ends in column 63 and the cursor stands in 64,
  // with no blank between.
  EXPECT_EQ(run.Attribute(23, 14), kExplanation);
  EXPECT_EQ(run.Attribute(23, 15), kTest);
  EXPECT_EQ(run.Cursor(), std::make_pair(23, 64));
}

TEST(Lektion5, IfThenRepliesOnlyToExactlyBasic) {
  // The comparison takes neither another case nor a blank before or after the word. An empty line
  // is a valid answer too: it gives no reply, but the lesson still goes on to its pause.
  const std::pair<std::string, bool> answers[] = {
      {"basic", true}, {"Basic", false}, {"BASIC", false}, {"basic ", false}, {" basic", false}, {"", false},
  };
  for (const auto& [answer, reply] : answers) {
    SCOPED_TRACE("answer \"" + answer + "\"");
    CourseRun run("lektion5");
    ToQuestion(run);
    Answer(run, answer);
    ExpectPage(run, Screen3(Stage::Answered, reply));
    // The typed line stays as it was entered, capitals and leading blank included, and the row is
    // otherwise empty.
    EXPECT_EQ(run.Row(21), Padded(" Welches ist ihre Lieblingsprogrammiersprache : " + answer));
  }
}

// Any key ends the wait, one without a character (an arrow, F1) too; the key
// is not shown and does not reach the pause.
TEST(Lektion5, InkeyWaitEndsOnAnyKeyAndSwallowsIt) {
  // The key beside "letter" is not used; that case types a j further down. It is in the table so
  // that an ordinary character goes through the same checks as the keys without one.
  const std::pair<std::string, Key> keys[] = {
      {"Up", Key::Up}, {"F1", Key::F1}, {"Enter", Key::Enter}, {"Esc", Key::Esc}, {"letter", Key::Enter},
  };
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    CourseRun run("lektion5");
    ToKeyWait(run);
    // Checked before the key is sent: the message of row 15 must be missing while the cursor
    // already waits at its first column.
    EXPECT_EQ(run.RowText(15), "") << "no going on before a key";
    EXPECT_EQ(run.Cursor(), std::make_pair(15, 1));
    if (name == "letter") {
      run.Type("j");
    } else {
      run.Press(key);
    }
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(15), " Sie haben eine Taste gedrückt !");
    // The pause echoes what is typed, so a key left over from the wait would show in this row. A
    // left-over Enter would have ended the pause, and the row would be gone.
    EXPECT_EQ(run.Row(23), Padded(Pause(32))) << "the key is not typed into the pause";
    EXPECT_EQ(run.Cursor(), std::make_pair(23, 51));
    Answer(run);
    // Row 1 of the INPUT$ screen: one Enter was enough to leave the pause.
    EXPECT_EQ(run.RowText(1), " INPUT$") << "Enter alone went on";
  }
}

// The state before the first character and after a failed attempt are meant to be identical, so
// both are checked here. The prompt takes columns 1 to 12 and the cursor sits on the first star in
// column 13. Unlike the INKEY$ wait, this question shows the cursor, as the third value of LOCATE
// 2,13,1 in the listing does.
void ExpectPasswordQuestion(CourseRun& run) {
  ExpectPage(run, {.name = "6 password question",
                   .exact = {{2, " Vergessen Sie nicht : Das Paßwort (kolibri) in Kleinbuchstaben !"},
                             {4, " Paßwort :  *******"}}});
  EXPECT_EQ(run.Cursor(), std::make_pair(4, 13));
  EXPECT_TRUE(run.CursorVisible());
}

// An attempt is a sequence of parts: a string is typed as it is, a Key is pressed once. `right`
// decides which of the two loops below runs it.
struct PasswordAttempt {
  std::string name;
  std::vector<std::variant<std::string, Key>> keys;
  bool right;
};

TEST(Lektion5, PasswordLoopReadsSevenKeysWithoutEchoUntilKolibri) {
  // The wrong attempts are built to be seven characters long: "kolibr" has six, and Enter,
  // Backspace or a leading blank makes the seventh. The arrow case sends nine keys of which seven
  // count, 3 + 4, and so still spells the password.
  const PasswordAttempt attempts[] = {
      {"wrong letters", {std::string("abcdefg")}, false},
      {"capitals", {std::string("KOLIBRI")}, false},
      {"Enter counts as a character", {std::string("kolibr"), Key::Enter}, false},
      {"Backspace counts, it does not edit", {std::string("kolibr"), Key::Backspace}, false},
      {"blank counts", {std::string(" kolibr")}, false},
      {"an arrow key adds nothing", {std::string("kol"), Key::Up, Key::Left, std::string("ibri")}, true},
      {"right", {std::string("kolibri")}, true},
  };
  // A wrong attempt redraws the question and takes exactly seven keys: the
  // password typed right after it is accepted.
  for (const PasswordAttempt& attempt : attempts) {
    if (attempt.right) continue;
    SCOPED_TRACE(attempt.name);
    CourseRun run("lektion5");
    ToPassword(run);
    ExpectPasswordQuestion(run);
    for (const auto& key : attempt.keys) {
      // get_if gives a null pointer when the part holds a Key, which leads to the other branch.
      if (const auto* text = std::get_if<std::string>(&key)) {
        run.Type(*text);
      } else {
        run.Press(std::get<Key>(key));
      }
    }
    ASSERT_TRUE(run.WaitForInput());
    // The seventh key alone triggered the comparison; no Enter was sent. If the lesson had taken
    // six or eight keys, the password typed next would be out of step and row 4 would not show the
    // success text.
    ExpectPasswordQuestion(run);
    TypeAndWait(run, "kolibri");
    EXPECT_EQ(run.RowText(4), " Paßwort :   RICHTIG !!!");
  }
  for (const PasswordAttempt& attempt : attempts) {
    if (!attempt.right) continue;
    SCOPED_TRACE(attempt.name);
    CourseRun right_run("lektion5");
    ToPassword(right_run);
    // Six characters in: nothing shown, the cursor has not moved.
    right_run.Type("kolibr");
    ASSERT_TRUE(right_run.WaitForInput());
    ExpectPasswordQuestion(right_run);
    // After six letters this is the seventh character, so the attempt fails and the count starts
    // again at zero. Were Backspace an editing key, five letters would remain and the attempt
    // below would be read shifted.
    right_run.Press(Key::Backspace);
    ASSERT_TRUE(right_run.WaitForInput());
    ExpectPasswordQuestion(right_run);
    for (const auto& key : attempt.keys) {
      if (const auto* text = std::get_if<std::string>(&key)) {
        right_run.Type(*text);
      } else {
        right_run.Press(std::get<Key>(key));
      }
    }
    ASSERT_TRUE(right_run.WaitForInput());
    // No Enter after the seventh character.
    EXPECT_EQ(right_run.RowText(4), " Paßwort :   RICHTIG !!!");
    // The success text leaves the cursor in row 4, and the lesson's own text starts two rows
    // further down. Rows 5 and 6 together fix that gap.
    EXPECT_EQ(right_run.RowText(5), "");
    EXPECT_FALSE(right_run.RowText(6).empty()) << "the text goes on on row 6";
    EXPECT_EQ(right_run.Row(24), Padded(Pause(30)));
  }
}

// Entry i of both arrays belongs to question i. Questions 0 to 3 are on the first test screen, 4
// and 5 on the second.
struct TestAnswers {
  std::array<std::string, 6> typed;
  std::array<bool, 6> right;
};

// Indented differently per question, 24, 23, 23, 23, 25 and 28 blanks, and the fifth also has a
// wider gap after its first face. The rows are compared whole, so the six texts are written out.
const std::array<std::string, 6> kPraise = {
    Blanks(24) + "☻   R I C H T I G   ☻",  Blanks(23) + "☻   R I C H T I G   ☻",
    Blanks(23) + "☻   R I C H T I G   ☻",  Blanks(23) + "☻   R I C H T I G   ☻",
    Blanks(25) + "☻    R I C H T I G   ☻", Blanks(28) + "☻   R I C H T I G   ☻",
};
// In the order of the questions, like kPraise. The fourth has one blank instead of two after the
// exclamation mark, and the fifth names the number of the right answer, not a statement.
const std::array<std::string, 6> kCorrection = {
    " Leider Falsch !  Richtig ist :  WIDTH 40",
    " Leider Falsch !  Richtig ist :  IF c%=a%+b% THEN GOTO 100",
    " Leider Falsch !  Richtig ist :  x$=INKEY$",
    " Leider Falsch ! Richtig ist :  LCOPY",
    " Leider Falsch !  Antwort 2 ist richtig .",
    " Leider Falsch !  Richtig ist :  ON ERROR GOTO 150",
};

TEST(Lektion5, TestScreensCompareEveryAnswerExactly) {
  // Question 5 is read as a number: " 2" and "2.0" are right, "zwei" and an empty line wrong. The
  // others compare text, so a trailing blank spoils them. Small or capital letters throughout are
  // accepted, as in X$=INKEY$, but X$=inkey$ is not. The swapped sum b%+a% is right in small
  // letters and wrong with capital keywords beside small variables; the fourth and fifth runs hold
  // this difference.
  const TestAnswers runs[] = {
      {{"WIDTH 40", "if c%=a%+b% then goto 100", "x$=inkey$", "LCOPY", "2", "ON ERROR GOTO 150"},
       {true, true, true, true, true, true}},
      {{"width 40", "IF c%=a%+b% THEN GOTO 100", "x$=INKEY$", "lcopy", " 2", "on error goto 150"},
       {true, true, true, true, true, true}},
      {{"Width 40", "IF C%=A%+B% THEN GOTO 100", "X$=INKEY$", "Lcopy", "2.0", "On Error Goto 150"},
       {false, true, true, false, true, false}},
      {{"WIDTH 40 ", "if c%=b%+a% then goto 100", "X$=inkey$", "LCOPY ", "zwei", "ON ERROR GOTO 150 "},
       {false, true, false, false, false, false}},
      {{"", "IF c%=b%+a% THEN GOTO 100", "", "", "", ""}, {false, false, false, false, false, false}},
      {{"WIDTH 80", "if c%=a%+b% then goto 150", "x$ = INKEY$", "LPRINT", "3", "ON ERROR GOTO 200"},
       {false, false, false, false, false, false}},
  };
  for (const TestAnswers& t : runs) {
    std::string trace;
    // The typed answers are the label of the run, in quotes so that leading and trailing blanks
    // can be seen in a failure message.
    for (const std::string& a : t.typed) trace += "\"" + a + "\" ";
    SCOPED_TRACE(trace);
    CourseRun run("lektion5");
    ToTest(run);
    for (int i = 0; i < 4; ++i) Answer(run, t.typed[i]);
    // Picks the expected text for question i of the current run. It refers to `t` of this loop
    // pass and hands back a copy of the string.
    const auto verdict = [&](int i) { return t.right[i] ? kPraise[i] : kCorrection[i]; };
    // Checked once after the four answers, since the screen keeps both the answers and the
    // verdicts. The first verdicts therefore also have to survive the later questions.
    ExpectPage(run,
               {.name = "first test screen",
                .cleared = kTest,
                .exact = {{1, kStarRow, kTest},
                          {2, " *                                       Test                                *", kTest},
                          {3, kStarRow, kTest},
                          {5, " Sie wollen den 40-Zeichen-pro-Zeile-Modus aktivieren : " + t.typed[0], kTest},
                          {7, verdict(0), kTest},
                          {9, " Wenn der Inhalt der Variable c% gleich die Summe von a% und b% ist dann soll", kTest},
                          {10, " das Programm zur Zeile 100 verzweigt werden : " + t.typed[1], kTest},
                          {12, verdict(1), kTest},
                          {14, " Die Tastatur soll abgefragt und das Ergebnis der Variablen x$ zugewiesen", kTest},
                          {15, " werden : " + t.typed[2], kTest},
                          {17, verdict(2), kTest},
                          {19, " Befehl um den Bilschirminhalt auszudrucken : " + t.typed[3], kTest},
                          {21, verdict(3), kTest},
                          // The one pause of the lesson with INPUT's "? ".
                          {24, Pause(35) + "? ", kTest}},
                .prose = {},
                .prose_rules = kLessonProseWithCompounds});
    // An empty line for the pause with the question mark; the two answers of the second screen
    // come after it.
    Answer(run);
    Answer(run, t.typed[4]);
    Answer(run, t.typed[5]);
    ExpectPage(run,
               {.name = "second test screen",
                .cleared = kTest,
                .exact = {{3, " Frage !  Was liefert die INKEY$-Funktion, wenn keine Taste gedrückt  wurde ?", kTest},
                          {5, " 1.  ein Leerzeichen", kTest},
                          {6, " 2.  einen Leerstring", kTest},
                          {7, " 3.  nichts", kTest},
                          {9, " Bitte geben Sie die Zahl ein, deren Antwort richtig ist ! " + t.typed[4], kTest},
                          {11, verdict(4), kTest},
                          {13, " Wenn ein Fehler auftritt soll das Programm zur Zeile 150 verzweigt werden :", kTest},
                          {14, " " + t.typed[5], kTest},
                          {15, verdict(5), kTest}},
                .prose = {},
                .checked_elsewhere = {23},
                .prose_rules = kLessonProseWithCompounds});
    // The pause text is 18 characters long after 29 blanks, so it ends in column 47 and the cursor
    // stands in 48.
    EXPECT_EQ(run.Row(23), Padded(Blanks(29) + "weiter mit -ENTER-"));
    // The reverse of the prompt on screen 7: up to column 29 the row is in the test colour, and
    // the pause from column 30 is in the explanation colour. One role for the whole row could not
    // express this, so it is excluded from the page above.
    EXPECT_EQ(run.Attribute(23, 29), kTest);
    EXPECT_EQ(run.Attribute(23, 30), kExplanation);
    EXPECT_EQ(run.Cursor(), std::make_pair(23, 48));
  }
}

// Its own part of the closing box: box A names lesson 6, and Enter starts
// it.
TEST(Lektion5, ClosingBoxOffersLessonSix) {
  // The folder is declared before the run and is therefore destroyed after it. Both programs must
  // be in it before the run starts, as Enter in the box looks for lektion6.
  ProgramFolder programs;
  programs.Add("lektion5");
  AddStandIn(programs, "lektion6");
  CourseRun run("lektion5", InFolder(programs));
  ToTest(run);
  // LCOPY is right for the fourth question alone. The wrong answers before it show that the way to
  // the box does not depend on the result.
  for (int i = 0; i < 4; ++i) Answer(run, "LCOPY");
  // Ends the pause of the first test screen. The two answers and the Enter after it take the
  // second screen to the box.
  Answer(run);
  Answer(run, "2");
  Answer(run, "ON ERROR GOTO 150");
  Answer(run);
  ExpectPage(run, ClosingBoxPage(BoxVariant::A, 6));
  // Enter leaves the lesson, so the box has to be compared before this call.
  ExpectEnterStarts(run, "lektion5", "lektion6");
}

}  // namespace
}  // namespace tavolin
