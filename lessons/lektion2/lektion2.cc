// Lesson 2: the basic statements of a BASIC program. Program lines and the
// colon, PRINT, CLS, COLOR with its colour table, GOTO, GOSUB/RETURN, REM,
// INPUT, LINE INPUT and END; two live demonstrations (INPUT of an age,
// LINE INPUT of a name), four exercises, a quiz on a faulty listing, and the
// closing box that hands over to lesson 3.
#include <array>
#include <string>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/exercise.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The praise lines: of the four exercises, and of the quiz.
constexpr SuccessLineForm kExercisePraise{17, "     R I C H T I G     ", 1};
// Quiz() turns this form into a finished line with SuccessLine() before storing it in the quiz,
// while Question() hands the form above to TestExercise() as it stands.
constexpr SuccessLineForm kQuizPraise{9, "            R I C H T I G           ", 1};

// A page is an ordered list of parts, and their order here is the order on the screen. The prose
// is broken by hand, with hyphens such as "müs-" and "sen" at the line ends, so rewording one line
// means rebreaking its neighbours. Literals with umlauts, ß or line-drawing characters carry the
// _cp suffix; keep it on new ones.
Page ProgramLines() {
  return {
      Prose(kText,
            {" Ein BASIC-Programm wird Zeile für Zeile eingegeben, und jede Programmzeile"_cp,
             " beginnt mit einer Zeilennummer, zum Beispiel 10, 20, 30 und so weiter. Nach"_cp,
             " diesen Nummern richtet sich BASIC: Die Zeilen werden in der Reihenfolge ihrer"_cp,
             " Nummern ausgeführt, ganz gleich, in welcher Reihenfolge Sie sie eingetippt"_cp,
             " haben. Eine Zeile ohne Zeilennummer versteht BASIC als Befehl im Direktmodus"_cp,
             " und führt sie sofort aus (siehe Lektion 1)."_cp,
             " Der Übersichtlichkeit halber sollten Sie in jede Zeile nur einen Befehl"_cp,
             " schreiben. Wollen Sie dennoch mehrere Befehle in eine Zeile setzen, so müs-"_cp,
             " sen Sie diese durch einen Doppelpunkt voneinander trennen. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 10 PRINT : PRINT")}),
      Empty(kListing),
      Prose(kText,
            {" Diese Programmzeile gibt zwei leere Zeilen auf dem Bildschirm aus."_cp,
             " Der Doppelpunkt ist dabei sehr wichtig: Ohne ihn würde BASIC das zweite"_cp,
             " PRINT nicht als Befehl erkennen, sondern für eine Variable halten"_cp,
             " (Variablen werden in Lektion 3 erklärt). Was der Befehl PRINT genau bewirkt,"_cp,
             " erfahren Sie auf der nächsten Seite."_cp}),
      Empty(kText),
      Pause(31),
  };
}

// The output row "Der Tavoline ist super !!!" is typed by hand and must match the string in the
// listing above it; it has no leading blank because that string has none. The last sentence
// announces an addition whose listing opens the next page, so AdditionAndCls() has to follow
// directly.
Page PrintStatement() {
  return {
      Empty(kText),
      Row(kListing, " PRINT"),
      Prose(kText,
            {" Mit dem Befehl PRINT werden Zeichen und Zeichenketten auf dem Bildschirm aus-"_cp,
             " gegeben. Die Zeichen, die erscheinen sollen, müssen dabei in Anführungszeichen"_cp,
             " eingeschlossen werden. Ein Beispiel :"_cp}),
      Empty(kListing),
      Listing({Line(Cat(" 10 PRINT ", Q, "Der Tavoline ist super !!!", Q, " "))}),
      Empty(kListing),
      Prose(kText, {" Diese Programmzeile bewirkt auf dem Bildschirm die folgende Ausgabe :"_cp}),
      Empty(kText),
      Row(kText, "Der Tavoline ist super !!!"),
      Empty(kText),
      Prose(kText, {" Steht PRINT allein in einer Zeile, so wird eine leere Zeile ausgegeben :"_cp}),
      Empty(kText),
      Listing({Line(" 10 PRINT")}),
      Empty(kListing),
      Prose(kText, {" PRINT kann auch den Inhalt von Variablen ausgeben (mehr dazu in Lektion 3) :"_cp}),
      Empty(kText),
      Listing({Line(" 10 PRINT A$")}),
      Empty(kListing),
      Prose(kText,
            {" Ebenso gibt PRINT die Ergebnisse von Funktionen aus (siehe Lektion 4). Die"_cp,
             " folgende Programmzeile zum Beispiel gibt das Ergebnis einer Addition aus :"_cp}),
      Empty(kText),
      Pause(31),
  };
}

// Nothing is calculated here: 1234+9876=11110 is a fixed row, so new numbers must be changed in
// the listing, the result and the sentence on direct mode. The blank before 11110 is the one BASIC
// prints in place of a plus sign. The last rows use kListing, hence the SwitchTo(kText) before the
// pause, which is given no colours of its own.
Page AdditionAndCls() {
  return {
      Empty(kText),
      Listing({Line(" 10 PRINT 1234+9876")}),
      Empty(kListing),
      Row(kText, " bewirkt die Ausgabe von dem Ergebnis :"),
      Empty(kText),
      Row(kText, " 11110"),
      Empty(kText),
      Prose(kText,
            {" Auf diese Weise können Sie auch im Direktmodus rechnen: Tippen Sie einfach"_cp,
             " PRINT 1234+9876 ohne Zeilennummer ein, und BASIC zeigt sofort das Ergebnis."_cp}),
      Empty(kText, 2),
      Empty(kListing),
      Row(kListing, " CLS"),
      Prose(kText,
            {" Der Befehl CLS löscht den gesamten Bildschirm. Dabei werden die Vordergrund-"_cp,
             " und die Hintergrundfarbe verwendet, die mit dem Befehl COLOR eingestellt wur-"_cp,
             " den (siehe nächste Seite); normalerweise ist das weiße Schrift auf Schwarz."_cp}),
      Empty(kText),
      Listing({Line(" 10 CLS")}),
      Empty(kListing, 4),
      SwitchTo(kText),
      Pause(32),
  };
}

// The label positions count columns of the listing line from 1. In " 10 COLOR 4,1" column 13 is
// the 1, column 11 the 4, column 8 lies inside COLOR and column 3 inside the line number. The
// labels run from the rightmost column to the leftmost. Changing the listing line, even by one
// blank, means recounting them.
Page ColorStatement() {
  return {
      Empty(kText),
      Row(kListing, " COLOR"),
      Prose(kText,
            {" Mit dem Befehl COLOR ändern Sie die Vordergrund- und die Hintergrundfarbe des"_cp,
             " Bildschirms. Besitzen Sie eine Farbgrafikkarte und einen Farbmonitor, so kön-"_cp,
             " nen Sie 16 Zeichenfarben und 8 Hintergrundfarben verwenden. Der Befehl ist"_cp,
             " folgendermaßen aufgebaut :"_cp}),
      Empty(kText),
      Listing({Line(" 10 COLOR 4,1"),
               Labels({At(13, "Hintergrundfarbe ( blau )"_cp),
                       At(11, "Zeichenfarbe/Vordergrundfarbe ( rot )"_cp),
                       At(8, "Der COLOR-Befehl"_cp),
                       At(3, "Zeilennummer"_cp)}, LabelStems::Above, LabelSpacing::Spaced)}),
      Empty(kText, 2),
      Prose(kText,
            {" Jede Farbe wird durch eine Zahl angegeben. Welche Zahl für welche Farbe steht,"_cp,
             " zeigt Ihnen die Farbtabelle auf der nächsten Seite. Das Beispiel oben ergibt"_cp,
             " also eine rote Schrift auf blauem Hintergrund."_cp}),
      Empty(kText, 2),
      Pause(32),
  };
}

// The colour table, each row in the colour it names. Light grey would not
// show on the light background, so its row is black.
Page ColourTable() {
  // The printed number and the colour of its row are separate fields because they differ once:
  // entry 7 is drawn with foreground 0. In the other entries both are equal.
  struct Entry {
    int value;
    std::string_view name;
    int foreground;
  };
  // The outer double braces are needed because std::array wraps an inner array and the entries are
  // brace lists themselves. With fewer than 16 entries the code would still compile, and the rest
  // would be zero-filled and show up as extra rows with the value 0 and no name.
  static constexpr std::array<Entry, 16> kEntries = {{
      {0, "Schwarz", 0},     {1, "Blau", 1},         {2, "Grün"_cp, 2},     {3, "Türkis"_cp, 3},
      {4, "Rot", 4},         {5, "Purpur", 5},       {6, "Braun", 6},       {7, "Hellgrau", 0},
      {8, "Dunkelgrau", 8},  {9, "Hellblau", 9},     {10, "Hellgrün"_cp, 10}, {11, "Helltürkis"_cp, 11},
      {12, "Hellrot", 12},   {13, "Hellpurpur", 13}, {14, "Gelb", 14},      {15, "Weiß"_cp, 15},
  }};
  // This page is built step by step instead of being returned as one list, because its middle part
  // comes from a loop. Its rows name no style, unlike those of the other pages, so they depend on
  // the Colour() part that precedes them.
  Page page = {
      Colour(0, 15),
      Empty(),
      Row(" COLOR-Farbtabelle"),
      Empty(),
      Row("          Farbwert                       Farbe"),
      Row(Cat(" ", Repeat("─"_cp, 58), " ")),
  };
  for (const Entry& entry : kEntries) {
    // The value's last digit in column 14, the name from column 41.
    std::string value = std::to_string(entry.value);
    // The colour part has to come before its row, since parts take effect in page order. The
    // background stays 15 for the whole table.
    page.push_back(Colour(entry.foreground, 15));
    // The padding shrinks as the number grows: "7" gets 13 blanks and "10" gets 12, so both end in
    // column 14. The fixed 26 blanks then fill columns 15 to 40. The name comes last, so its
    // length shifts nothing.
    page.push_back(Row(Cat(Blanks(14 - static_cast<int>(value.size())), value, Blanks(26), entry.name)));
  }
  page.push_back(Colour(15, 15));
  page.push_back(Empty());
  // Sets a readable foreground again after the table. Without it the pause would follow a
  // Colour(15, 15), with foreground and background the same.
  page.push_back(Colour(0, 15));
  page.push_back(Empty());
  page.push_back(Pause(32));
  return page;
}

Page GotoAndGosub() {
  return {
      Empty(kText),
      Row(kListing, " GOTO"),
      Prose(kText,
            {" Der Befehl GOTO bewirkt einen Sprung zu der angegebenen Zeilennummer: Das"_cp,
             " Programm verläßt die Zeile, in der es sich gerade befindet, und wird ab der"_cp,
             " angegebenen Zeile fortgesetzt. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line("  10 GOTO 100"), Elision("     ...."),
               Line(Cat(" 100 PRINT ", Q, " HALLÖCHEN, LIEBER ANWENDER !"_cp, Q, " "))}),
      Empty(kListing, 2),
      Row(kListing, " GOSUB"),
      Prose(kText,
            {" Auch der Befehl GOSUB verzweigt wie GOTO zu der angegebenen Zeile. Das dort"_cp,
             " stehende Unterprogramm wird so lange ausgeführt, bis BASIC auf den Befehl"_cp,
             " RETURN trifft. Danach wird das Programm hinter dem GOSUB-Befehl fortgesetzt."_cp,
             " Beispiel :"_cp}),
      Empty(kText),
      Listing({Line("  20 GOSUB 100"), Elision("      ..."),
               Line(Cat(" 100 PRINT ", Q, " Viel Spaß ! "_cp, Q, " ")), Elision("      ..."),
               Line(" 150 RETURN")}),
      Empty(kListing),
      SwitchTo(kText),
      Pause(31),
  };
}

// Both listings show the same remark, once with REM and once with the apostrophe; three blanks
// after the apostrophe keep the dashes in the same column. The labels belong to the second form:
// column 6 is the apostrophe, column 26 lies within "Unterprogramm" and column 3 within the number
// 100.
Page RemStatement() {
  return {
      Empty(kText),
      Row(kListing, " REM"),
      Prose(kText,
            {" Mit REM leiten Sie eine Kommentarzeile ein, die ein Programm übersichtlicher"_cp,
             " macht. Alles, was in der Zeile hinter REM steht, überspringt BASIC. Statt REM"_cp,
             " dürfen Sie auch kurz ' schreiben. Hinter REM oder ' darf in derselben Zeile"_cp,
             " also nichts mehr stehen, was ausgeführt werden soll. Beispiel :"_cp}),
      Empty(kText),
      Empty(kListing),
      Listing({Line(" 100 REM --------- Unterprogramm 1 ---------")}),
      Empty(kListing),
      Row(kText, "         bewirkt das gleiche wie :"),
      Empty(kText),
      Empty(kListing),
      Listing({Line(" 100 '   --------- Unterprogramm 1 ---------"),
               Labels({At(26, "Bemerkung / Kommentar"_cp),
                       At(6, "REM oder ' leiten die Kommentarzeile ein"_cp),
                       At(3, "Zeilennummer"_cp)}, LabelStems::Above, LabelSpacing::Spaced)}),
      Empty(kText, 2),
      Pause(33),
  };
}

// Shared by the page that explains INPUT and the page that runs it, so both show the same line.
// The prompt text is repeated in AgeDemonstration(), which has to ask exactly what the listing
// promises.
std::string AgeInputLine() {
  return Cat(" 10 INPUT ", Q, " Geben Sie ihr Alter ein: ", Q, ";alter");
}
std::string AgePrintLine() {
  return Cat(" 20 PRINT ", Q, " Sie sind ", Q, ";alter;", Q, " Jahre alt.",
             Q, " ");
}
// Used by the page that introduces LINE INPUT and by the following one that demonstrates it. The
// prompt " Name : " must stay equal to the one in NameDemonstration().
std::string NameInputLine() {
  return Cat(" 10 LINE INPUT ", Q, " Name : ", Q, ";namevon$");
}

Page InputStatement() {
  return {
      Row(kText, "                      Das Einlesen von Daten über die Tastatur"_cp),
      Prose(kText,
            {" Für den Dialog zwischen Programm und Anwender kennt BASIC mehrere Befehle, die"_cp,
             " Daten von der Tastatur einlesen; der am häufigsten benutzte ist INPUT. Die"_cp,
             " eingegebenen Daten werden in einer Variablen gespeichert (siehe Lektion 3)."_cp,
             " Beispiel:"_cp}),
      Empty(kText),
      Listing({Line(AgeInputLine()),
               Note("      │                       │       │   │"_cp),
               Note("      │                       │       │   └ Variable (Name beliebig)"_cp),
               Note("      │                       │       └ durch das ; wird der Kommentar von"_cp),
               Note("      │                       │                  der Variablen getrennt."_cp),
               Note("      │                       │"_cp),
               Note("      │                       └ Kommentar/Aufforderung"_cp),
               Note("      └ Der INPUT-Befehl"_cp)}),
      Empty(kText),
      Prose(kText,
            {" Der Text der Aufforderung muß in Anführungszeichen stehen. In einer zweiten"_cp,
             " Zeile können Sie den in Zeile 10 eingelesenen Wert weiterverwenden :"_cp}),
      Empty(kText),
      Listing({Line(AgePrintLine()),
               Labels({At(23, "der in Zeile 10 eingegebene Wert mit im Satz aufgeführt"_cp),
                       At(14, "Satz/Ausdruck"_cp)})},
              ProgramPart::Continues),
      Empty(kText),
      Pause(32, "weiter mit - ENTER -"),
  };
}

// INPUT " Geben Sie ihr Alter ein: ";alter : PRINT " Sie sind ";alter;" Jahre alt."
void AgeDemonstration(Course& course) {
  TextConsole& console = course.console;
  // A BASIC variable without a type sign is single precision by default, which is why the age is
  // held in a float and not in an integer.
  const float alter = console.Input(" Geben Sie ihr Alter ein: ");
  console.Print(" Sie sind ");
  console.PrintNumber(alter);
  console.Print(" Jahre alt.");
  // A PRINT that doesn't end in a semicolon or comma finishes its line, so the line break is a
  // separate last step after the three items.
  console.NewLine();
}

// LINE INPUT " Name : ";namevon$ : PRINT " Sie heißen ";namevon$;"."
void NameDemonstration(Course& course) {
  TextConsole& console = course.console;
  // The whole line is taken as text, which is the point of the lesson: an entry such as "Meier,
  // Anna" belongs in the one variable, comma included. An empty string leads to " Sie heißen .".
  const std::string namevon = console.LineInput(" Name : ");
  // Three items, as PRINT writes them: a name too long for the rest of the
  // row moves to the next one.
  console.Print(" Sie heißen "_cp);
  console.Print(namevon);
  console.Print(".");
  console.NewLine();
}

// Demo() receives the function itself, not its result, so building the page asks the user nothing.
// The demonstration stands after its listing and "bewirkt folgendes", so that the user reads the
// program before answering it. In the LINE INPUT line, label column 30 falls in namevon$ and
// column 20 in the prompt.
Page InputDemonstrationAndLineInput() {
  return {
      Empty(kText),
      Listing({Line(AgeInputLine()), Line(AgePrintLine())}),
      Empty(kText),
      Row(kText, " bewirkt folgendes :"),
      Empty(kText),
      Demo(AgeDemonstration),
      Empty(kText, 2),
      Row(kListing, " LINE INPUT"),
      Prose(kText,
            {" Bestimmte Zeichen kann INPUT nicht einlesen, mit LINE INPUT dagegen ist das"_cp,
             " möglich. Die Schreibweise von LINE INPUT ist fast die gleiche wie die von"_cp,
             " INPUT. Es gibt jedoch zwei Unterschiede: LINE INPUT nimmt nur String-Varia-"_cp,
             " blen an (siehe Lektion 3), und es übernimmt auch Leerzeichen, Anführungszei-"_cp,
             " chen, Doppelpunkte und Kommata genau so, wie sie eingetippt wurden."_cp,
             " Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(NameInputLine()),
               Labels({At(30, "String-Variable"_cp),
                       At(20, "Kommentar / Aufforderung"_cp)})}),
      Empty(kText),
      Pause(32),
  };
}

Page LineInputDemonstrationAndEnd() {
  return {
      Empty(kText),
      Listing({Line(NameInputLine()), Line(Cat(" 20 PRINT ", Q, " Sie heißen "_cp, Q,
                                               ";namevon$;", Q, ".", Q, " "))}),
      Empty(kListing),
      Row(kText, " bewirkt folgendes :"),
      Empty(kText),
      Demo(NameDemonstration),
      Empty(kText, 3),
      Row(kListing, " END"),
      Prose(kText,
            {" Trifft BASIC auf den Befehl END, so wird das Programm beendet. BASIC kehrt in"_cp,
             " den Direktmodus zurück, und das Programm bleibt im Speicher erhalten."_cp}),
      Empty(kText),
      Listing({Elision(" ..."), Line(" 150 END")}),
      Empty(kListing),
      Empty(kText, 5),
  };
}

// The four exercises share their praise line and have no lead rows.
Exercise Question(std::string_view prompt, std::initializer_list<std::string_view> accepted,
                  std::string_view correction_line) {
  // The array behind the accepted list lasts only until the end of the calling expression, so the
  // list is passed straight on and must not be kept here.
  return TestExercise({}, prompt, accepted, kExercisePraise, correction_line);
}

// Accepted answers are written out spelling by spelling: three forms of PRINT times two of the
// variable name give the six entries of the first question. The exclamation marks in the
// correction lines grow from one to four, so reordering the questions means adjusting them. At the
// end AfterPause::Keep leaves the clearing to the last two parts, which must stay in this order:
// first the colour, then Clear().
Page Exercises() {
  return {
      Ask(Question(" Befehl um den Inhalt der Variable  alter  aufzuführen : "_cp,
                       {"PRINT alter", "PRINT ALTER", "Print alter", "Print ALTER", "print alter",
                        "print ALTER"},
                       " Falsch !  Richtig ist :  PRINT alter")),
      Ask(Question(" Sie wollen den Bildschirm blau ( 1 ) auf weiß ( 15 ) färben : "_cp,
                       {"Color 1,15", "COLOR 1,15", "color 1,15"},
                       " Falsch !!  Richtig ist :  COLOR 1,15")),
      Ask(Question(" Sprung zur Programmzeile 150 : ", {"Goto 150", "GOTO 150", "goto 150"},
                       " Falsch !!!  Richtig ist :  GOTO 150")),
      Ask(Question(" Befehl zum Einleiten einer Kommentarzeile : ", {"REM", "Rem", "rem", "'"},
                       " Falsch !!!!  Richtig ist : REM oder '")),
      Empty(kText, 2),
      Pause(31, kContinuePrompt, QuestionMark::None, AfterPause::Keep),
      // The quiz page is cleared in blue.
      SwitchTo(kListing),
      Clear(),
  };
}

Page Quiz() {
  // The question is split over two fields: the first half is a lead line, the second half is the
  // prompt behind which the user types. The prompt already contains its own question mark.
  LineNumberQuiz quiz;
  quiz.lead_lines = {std::string(
      " Welche der aufgeführten Programmzeilen beinhalten Fehler oder gehören nicht in"_cp)};
  quiz.prompt = " das Programm ( 3 Eingaben durch Komma getrennt ) ? :  ";
  quiz.expected = {10, 30, 40};
  quiz.success_line = SuccessLine(kQuizPraise);
  // The correct numbers aren't given here because the solution follows on the same page.
  quiz.correction_line = "   Leider nicht ganz korrekt !";
  // The solution rows stand after Ask(quiz), so they appear only once the question has been dealt
  // with. SwitchTo(kTest) precedes the question because the part before it uses kListing, and
  // SwitchTo(kText) brings the text colours back for the pause.
  return {
      Empty(kListing, 2),
      // The test program with its deliberate errors.
      Listing({Line(" 10 REM ------- Programm für Test ( Lektion 1 ) ------- : CLS"_cp),
               Line(Cat(" 20 LINE INPUT ", Q, " Ihren Namen, bitte : ", Q, ";ihrennamen$")),
               Line(Cat(" 30 INPUT ", Q, "Wie alt sind sind Sie ? ;wiealt")),
               Line(" 40 PRINT a$"),
               Line(Cat(" 50 PRINT ", Q, " Sie heißen "_cp, Q, ";ihrennamen$;", Q,
                        " und sind ", Q, ";wiealt;", Q, " Jahre alt.", Q, " ")),
               Line(" 60 END")}),
      Empty(kListing),
      SwitchTo(kTest),
      Ask(quiz),
      // The solution, whatever the answer was.
      Row(kTest, "                          Auflösung"_cp),
      Empty(kTest),
      Row(kTest, " Zeile 10:  Falsch, denn nach einem REM darf kein anderer Befehl mehr stehen !"),
      Row(kTest, " Zeile 20:  Korrekt !"),
      Row(kTest, " Zeile 30:  Falsch, denn das 2. Anführungszeichen für den Kommentar fehlt ."_cp),
      Row(kTest, " Zeile 40:  Falsch, denn die Variable a$ wurde nicht definiert."),
      Row(kTest, " Zeile 50:  Korrekt !"),
      Row(kTest, " Zeile 60:  Korrekt !"),
      Empty(kTest),
      SwitchTo(kText),
      Pause(31),
  };
}

}  // namespace

// The page order is part of the text: the pages on program lines, CLS and COLOR each refer to "the
// next page" for PRINT, COLOR and the colour table. On the test side Exercises() must come
// directly before Quiz(), since it ends by clearing the screen in the colours the quiz starts
// with.
LessonBuilder Lesson() {
  return LessonBuilder(2)
      .Pages({
          ProgramLines(), PrintStatement(), AdditionAndCls(), ColorStatement(), ColourTable(), GotoAndGosub(),
          RemStatement(), InputStatement(), InputDemonstrationAndLineInput(), LineInputDemonstrationAndEnd(),
      })
      .TestPrompt(14)
      .EmptyRowsAfterTestTitle(2)
      .TestPages({Exercises(), Quiz()});
}

}  // namespace tavolin::lessons
