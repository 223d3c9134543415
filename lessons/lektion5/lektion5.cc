// Lesson 5: further statements and functions. WIDTH, VIEW PRINT, the
// printer statements and ON ERROR GOTO are explained and shown only (the
// lesson never changes the width or the text window and prints nothing on
// the printer); three examples run live: the IF THEN question, the INKEY$
// key wait and the INPUT$ password loop.
#include <initializer_list>
#include <string>
#include <string_view>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The password of the INPUT$ example, seven lower-case letters.
constexpr std::string_view kPassword = "kolibri";

// The praise lines, in the order the exercises are asked: four text
// exercises, the choice, one more text exercise.
constexpr SuccessLineForm kExercise1Praise{24, "   R I C H T I G   ", 0};
constexpr SuccessLineForm kExercises2To4Praise{23, "   R I C H T I G   ", 0};
constexpr SuccessLineForm kChoicePraise{25, "    R I C H T I G   ", 0};
constexpr SuccessLineForm kExercise6Praise{28, "   R I C H T I G   ", 0};

// Line 30 of the example: IF antwort$="basic" THEN PRINT ...
void FavouriteLanguageQuestion(Course& course) {
  TextConsole& con = course.console;
  const std::string answer = con.LineInput(" Welches ist ihre Lieblingsprogrammiersprache : "_cp);
  if (answer == "basic") PrintRow(con, " Sie sind hier richtig !"_cp);
}

// Line 20 of the example: x$=INKEY$ : IF x$="" THEN GOTO 10. The key is
// taken and not shown; a key without a character (an arrow) ends the wait
// as well.
void WaitForAnyKey(Course& course) { InkeyWait(course.console); }

// INPUT$(n): n characters from the keyboard, not echoed, no Enter needed.
// Every key that yields a character counts, Enter, Space and Backspace
// included. A key without a character of its own (an arrow, a function key)
// adds nothing: it could never be part of a typed word, and counting it would
// let a stray arrow key use up a place of the password unseen.
std::string InputCharacters(TextConsole& con, std::size_t count) {
  std::string typed;
  while (typed.size() < count) {
    const std::string key = con.Inkey();
    if (key.size() == 1) typed += key;
  }
  return typed;
}

// Lines 10 to 60 of the example: the question again and again until the
// password is right.
void PasswordLoop(Course& course) {
  TextConsole& con = course.console;
  for (;;) {
    SetRole(con, kText);
    con.Cls();
    con.NewLine();
    PrintRow(con, " Vergessen Sie nicht : Das Paßwort (kolibri) in Kleinbuchstaben !"_cp);
    con.NewLine();
    PrintRow(con, " Paßwort :  *******"_cp);
    con.Locate(4, 13, 1);
    if (InputCharacters(con, kPassword.size()) == kPassword) break;
  }
  PrintRow(con, " RICHTIG !!!"_cp);
}

// The password program of screen 5, which screen 6 runs.
ListingRows PasswordProgram() {
  return {Line(" 10 CLS : PRINT "_cp),
          Line(Cat(" 20 PRINT "_cp, Q, " Paßwort :  *******"_cp, Q)),
          Line(" 30 LOCATE 2,13,1 "_cp),
          Line(" 40 passwort$=INPUT$(7)"_cp),
          Line(Cat(" 50 IF passwort$<>"_cp, Q, kPassword, Q, " then goto 10"_cp)),
          Line(Cat(" 60 PRINT "_cp, Q, " RICHTIG !!!"_cp, Q, " "_cp))};
}

Page Screen1() {
  return {
      Prose(kText,
            {" In dieser Lektion lernen Sie viele wichtige Befehle kennen. Zuerst folgen"_cp,
             " einige Befehle, mit denen die Ausgabe auf dem Bildschirm gesteuert wird."_cp}),
      Empty(kText),
      Row(kListing, " WIDTH"_cp),
      Prose(kText,
            {" Der Befehl WIDTH legt fest, wie viele Zeichen in einer Bildschirmzeile"_cp,
             " dargestellt werden. Möglich sind 40 oder 80 Zeichen pro Zeile. Nach dem"_cp,
             " Einschalten befindet sich der Computer immer im 80-Zeichen-"_cp, " Modus.  :"_cp}),
      Empty(kText),
      Listing({Line(" WIDTH 40"_cp)}),
      Prose(kText, {" Die Zeichen werden nun doppelt so breit auf dem Bildschirm dargestellt."_cp}),
      Empty(kText),
      Listing({Line(" WIDTH 80"_cp)}),
      Prose(kText, {" Damit schalten Sie wieder in den normalen 80-Zeichen-Modus zurück."_cp}),
      Empty(kText),
      Prose(kText,
            {" Der WIDTH-Befehl kennt noch weitere Formen mit einer anderen Schreibweise."_cp,
             " Sie werden in der Praxis selten gebraucht und in diesem Kurs deshalb nicht"_cp,
             " behandelt."_cp}),
      Empty(kText),
      Pause(35),
  };
}

Page Screen2() {
  return {
      Empty(kText),
      Row(kListing, " VIEW PRINT"_cp),
      Prose(kText,
            {" Mit VIEW PRINT kann man den Bereich des Bildschirms, der für die Ausgabe"_cp,
             " benutzt wird, zeilenweise einschränken. So kann man Texte wie Überschriften"_cp,
             Cat(" z.B. am oberen Bildschirmrand "_cp, Q, " stehenlassen "_cp, Q, ". Die Einschrän-"_cp),
             " kung wird mit der folgenden Schreibweise festgelegt, die den Bildschirm neu"_cp,
             " definiert :"_cp}),
      Empty(kText),
      Listing({Line(" 10 VIEW PRINT 4 TO 21"_cp),
               Labels({At(22, {"ab Zeile 21 kann der Bildschirm nicht mehr verwendet"_cp, "werden."_cp}),
                       At(16, "bis Zeile 4 ist der Bildschirm gesperrt"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" Die Zeile 5 ist jetzt die erste Zeile des Bildschirms. Die Zeilen 1 bis 4"_cp,
             " und 21 bis 24 sind gesperrt und werden von keiner Ausgabe mehr berührt."_cp}),
      Empty(kText),
      Prose(kText,
            {" Schreibt man VIEW PRINT ohne Zeilenangaben, so steht wieder der ganze Bild-"_cp,
             " schirm mit allen 24 Zeilen zur Verfügung."_cp,
             " Texte, die vorher in den gesperrten Zeilen ausgegeben wurden, bleiben dort"_cp,
             " so lange sichtbar, bis der nächste VIEW PRINT-Befehl den ganzen Bildschirm"_cp,
             " wieder freigibt."_cp}),
      Empty(kText),
      Pause(37),
  };
}

Page Screen3() {
  return {
      Empty(kText),
      Row(kListing, " IF THEN"_cp),
      Prose(kText,
            {" Der IF THEN-Befehl führt eine Aufgabe nur dann aus, wenn eine bestimmte Be-"_cp,
             " dingung erfüllt ist. Man könnte die Zeile IF ... THEN sinngemäß mit"_cp,
             Cat(" "_cp, Q, " Wenn dies gleich das, dann tue jenes"_cp, Q, " übersetzen. Beispiel :"_cp)}),
      Empty(kText),
      Listing({Line(Cat(" 10 PRINT "_cp, Q, " kleine Frage :"_cp, Q)),
               Line(Cat(" 20 LINE INPUT "_cp, Q, " Welches ist ihre Lieblingsprogrammiersprache :"_cp, Q,
               ";antwort$"_cp)),
               Line(Cat(" 30 IF antwort$="_cp, Q, "basic"_cp, Q, " THEN PRINT "_cp, Q, " Sie sind hier richtig !"_cp,
               Q, " "_cp)),
               Note("    │     │        │      │      │"_cp),
               Note("    │     └───┬────┘      │      └ Befehl, der ausgeführt wird wenn die Be-"_cp),
               Note("    │         │           │        dingung erfüllt wurde."_cp),
               Note("    │         │           └ Teil der IF THEN-Abfrage"_cp),
               Note("    │         └ Wenn die Bedingung erfüllt, also der Inhalt der Variable ant-"_cp),
               Note(Cat("    │           wort$ gleich "_cp, Q, "basic"_cp, Q, " ist, ..."_cp)),
               Note("    └ Teil der IF THEN-Abfrage"_cp)}),
      Empty(kText),
      Row(kText, " Ergebnis des kleinen Programmes :"_cp),
      Empty(kText),
      Row(kText, " kleine Frage :"_cp),
      Demo(FavouriteLanguageQuestion),
      Empty(kText),
      Pause(31),
  };
}

Page Screen4() {
  return {
      Empty(kText),
      Row(kListing, " INKEY$"_cp),
      Prose(kText,
            {" Die Funktion INKEY$ liefert den Code der gedrückten Taste, höchstens 2 Bytes"_cp,
             " lang. Das Ergebnis muß einer String-Variablen zugewiesen werden."_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 PRINT "_cp, Q, " Bitte drücken Sie eine Taste !"_cp, Q)),
               Line(Cat(" 20 x$=INKEY$ : IF x$="_cp, Q, Q, " then goto 10"_cp)),
               Line(Cat(" 30 PRINT "_cp, Q, " Sie haben eine Taste gedrückt !"_cp, Q))}),
      Empty(kListing),
      Prose(kText,
            {" Zeile 20 fragt die Tastatur so lange ab, bis eine Taste gedrückt wird. Das"_cp,
             " funktioniert, weil INKEY$ einen Leerstring liefert, solange keine Taste"_cp,
             " gedrückt ist. Das kleine Programm bewirkt folgendes :"_cp}),
      Empty(kText),
      Row(kText, " Bitte drücken Sie eine Taste !"_cp),
      Demo(WaitForAnyKey),
      Row(kText, " Sie haben eine Taste gedrückt !"_cp),
      Empty(kText),
      Prose(kText,
            {" Hinweis für die Praxis : Da INKEY$ sofort einen Leerstring zurückgibt, wenn"_cp,
             " keine Taste gedrückt ist, sollte ein Programm die Tastatur so lange ab-"_cp,
             " fragen, bis eine Taste gedrückt wurde. Die einzige Ausnahme ist ein Reak-"_cp,
             " tionstest, bei dem das Programm nicht auf den Anwender warten darf."_cp}),
      Empty(kText, 2),
      Pause(32),
  };
}

Page Screen5() {
  return {
      Row(kListing, " INPUT$"_cp),
      Prose(kText,
            {" Die Funktion INPUT$ ähnelt der Funktion INKEY$. Sie liest eine festgelegte"_cp,
             " Anzahl von Zeichen über die Tastatur ein und weist sie einer Variablen zu."_cp,
             " Die eingegebenen Zeichen erscheinen dabei nicht auf dem Bildschirm. Jede"_cp,
             " Taste zählt als Zeichen, auch die ENTER-Taste und die Leertaste. Nach dem"_cp,
             " letzten Zeichen muß nicht mehr ENTER gedrückt werden, das Programm läuft"_cp,
             " sofort weiter. Beispiel :"_cp}),
      Empty(kListing),
      Listing({Line(" 10 x$=INPUT$(5)"_cp),
               Labels({At(15, "Anzahl der einzulesenden Zeichen"_cp),
                       At(5, "Variable der die Zeichen zugewiesen werden sollen"_cp)}, LabelStems::None)}),
      Empty(kText),
      Listing(PasswordProgram()),
      Empty(kListing),
      Prose(kText, {" Zeile 40 liest ein Paßwort aus 7 Zeichen ein. Zeile 50 beginnt die Abfrage"_cp,
                           Cat(" von vorn, solange die Eingabe nicht (<> bedeutet ungleich) "_cp, Q,
                               kPassword, Q, " lautet."_cp),
                           " Auf dem nächsten Bildschirm sehen Sie, was dieses Programm bewirkt."_cp}),
      Empty(kText),
      Pause(35),
  };
}

Page Screen6() {
  return {
      RunsProgram(PasswordProgram()),
      Demo(PasswordLoop),
      Empty(kText),
      Prose(kText,
            {" Zum Abschluß dieses Kapitels folgen noch einige Befehle, mit denen Texte,"_cp,
             " Programmlisten und der Bildschirminhalt ausgedruckt werden können."_cp}),
      Empty(kListing),
      Listing({Line(Cat(" 10 LPRINT "_cp, Q, " Dieser Tavoline ist ... ."_cp, Q, " "_cp)),
               Labels({At(23, {"Text, der auf dem Drucker ausgegeben werden soll"_cp,
                               "hier können auch Variablen und Funktionen stehen"_cp}),
                       At(7, "Befehl zum ausdrucken von ..."_cp)})}),
      Empty(kText),
      Prose(kText,
            {" LPRINT unterscheidet sich von PRINT nur dadurch, daß die Ausgabe nicht auf"_cp,
             " dem Bildschirm, sondern auf dem Drucker erscheint."_cp}),
      Empty(kText),
      Prose(kText, {" Der nächste Befehl druckt Programmlisten oder Teile davon aus :"_cp}),
      Empty(kText),
      Listing({Line(" 20 LLIST 50-150"_cp),
               Labels({At(16, "bis Programmzeile ..."_cp),
                       At(12, "von Programmzeile ..."_cp)}, LabelStems::None)}),
      Empty(kText),
      Pause(30),
  };
}

Page Screen7() {
  return {
      Empty(kText),
      Row(kText, " Der folgende Befehl ist zum Ausdrucken des Bildschirminhaltes :"_cp),
      Empty(kText),
      Listing({Line(" LCOPY"_cp)}),
      Empty(kListing),
      Prose(kText,
            {" Beim Ausdrucken von Grafiken kann es mit diesem Befehl Probleme geben. Im"_cp,
             " Textmodus sollte jedoch alles einwandfrei funktionieren."_cp}),
      Empty(kText, 2),
      Prose(kText,
            {" Nun noch ein Befehl zur Fehlerbehandlung : Tritt in einem Programm ein Feh-"_cp,
             " ler auf, so verzweigt das Programm an eine festgelegte Stelle, statt eine"_cp,
             " Fehlermeldung auszugeben und anzuhalten."_cp}),
      Empty(kListing),
      Listing({Line(" ON ERROR GOTO 200"_cp),
               Note("  └────┼────┘   │"_cp),
               Note("       │        └ zu dieser Programmzeile wird gesprungen, wenn ein Fehler"_cp),
               Note("       │          auftritt."_cp),
               Note("       │"_cp),
               Note(Cat("       └ ON ERROR GOTO-Befehl - Man könnte ihn mit "_cp, Q, " Wenn ein Fehler auf-"_cp)),
               Note(Cat("         tritt gehe zu ..."_cp, Q, " übersetzen."_cp))}),
      // The announcing prompt of the test stands on row 23, with no cursor.
      Locate(23, 15, CursorMark::Hide),
  };
}

Page FirstTestPage() {
  const std::string praise2to4 = SuccessLine(kExercises2To4Praise);
  return {
      Ask(Exercise{{},
                   std::string(" Sie wollen den 40-Zeichen-pro-Zeile-Modus aktivieren : "_cp),
                   {"WIDTH 40", "width 40"},
                   SuccessLine(kExercise1Praise),
                   std::string(" Leider Falsch !  Richtig ist :  WIDTH 40"_cp)}),
      Ask(Exercise{
          {std::string(" Wenn der Inhalt der Variable c% gleich die Summe von a% und b% ist dann soll"_cp)},
          std::string(" das Programm zur Zeile 100 verzweigt werden : "_cp),
          {"if c%=a%+b% then goto 100", "IF c%=a%+b% THEN GOTO 100", "IF C%=A%+B% THEN GOTO 100",
           "if c%=b%+a% then goto 100"},
          praise2to4,
          std::string(" Leider Falsch !  Richtig ist :  IF c%=a%+b% THEN GOTO 100"_cp)}),
      Ask(Exercise{
          {std::string(" Die Tastatur soll abgefragt und das Ergebnis der Variablen x$ zugewiesen"_cp)},
          std::string(" werden : "_cp),
          {"x$=inkey$", "x$=INKEY$", "X$=INKEY$"},
          praise2to4,
          std::string(" Leider Falsch !  Richtig ist :  x$=INKEY$"_cp)}),
      Ask(Exercise{{},
                   std::string(" Befehl um den Bilschirminhalt auszudrucken : "_cp),
                   {"LCOPY", "lcopy"},
                   praise2to4,
                   std::string(" Leider Falsch ! Richtig ist :  LCOPY"_cp)}),
      Empty(),
      // The one pause of the lesson that shows INPUT's "? ".
      Pause(35, std::string(kContinuePrompt), QuestionMark::Add),
  };
}

Page SecondTestPage() {
  return {
      Empty(2),
      Ask(ChoiceExercise{
          {std::string(" Frage !  Was liefert die INKEY$-Funktion, wenn keine Taste gedrückt  wurde ?"_cp),
           "", std::string(" 1.  ein Leerzeichen"_cp), std::string(" 2.  einen Leerstring"_cp),
           std::string(" 3.  nichts"_cp), ""},
          std::string(" Bitte geben Sie die Zahl ein, deren Antwort richtig ist ! "_cp),
          2,
          SuccessLine(kChoicePraise),
          std::string(" Leider Falsch !  Antwort 2 ist richtig ."_cp)}),
      // The last question has its feedback right below the answer, and
      // nothing after it.
      Ask(Exercise{
          {std::string(" Wenn ein Fehler auftritt soll das Programm zur Zeile 150 verzweigt werden :"_cp)},
          " ",
          {"ON ERROR GOTO 150", "on error goto 150"},
          SuccessLine(kExercise6Praise),
          std::string(" Leider Falsch !  Richtig ist :  ON ERROR GOTO 150"_cp),
          BlankRow::Omit,
          BlankRow::Omit}),
      SwitchTo(kText),
      Locate(23, 30),
      Pause(0),
  };
}

}  // namespace

LessonBuilder Lesson() {
  return LessonBuilder(5)
      .EmptyRowsAfterTitle(1)
      .Pages({Screen1(), Screen2(), Screen3(), Screen4(), Screen5(), Screen6(), Screen7()})
      .TestPrompt(0)
      .TestPages({FirstTestPage(), SecondTestPage()});
}

}  // namespace tavolin::lessons
