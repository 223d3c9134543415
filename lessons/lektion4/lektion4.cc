// Lesson 4: functions. The arithmetic operators and their order, variables
// in calculations, powers and brackets, the string functions LEFT$, RIGHT$,
// MID$ and LEN, and the character functions CHR$ and ASC with a first look
// at INKEY$; four live demonstrations (the initials of a typed name, a text
// built with CHR$(14), the character for a typed code, the code of a pressed
// key), four exercises, and the closing box that hands over to lesson 5.
#include <cmath>
#include <string>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/exercise.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The praise line of the four exercises.
constexpr SuccessLineForm kExercisePraise{21, "    R I C H T I G    ", 0};

// The characters BASIC's PRINT carries out instead of showing them and that
// would move the cursor off the demonstration's row or clear the page (line
// feed, home, form feed, carriage return, the four cursor moves). The
// demonstrations leave them out, so a key or a code of that kind cannot
// take the page apart; the bell (7) still sounds and the tab (9) still
// writes its blanks.
bool MovesOffTheRow(unsigned char code) { return (code >= 10 && code <= 13) || (code >= 28 && code <= 31); }

std::string ShownOnTheRow(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!MovesOffTheRow(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

Page Arithmetic() {
  return {
      Prose(kText,
            {" Eine Funktion führt eine genau festgelegte Operation aus, deren Ablauf vor-"_cp,
             " gegeben ist. BASIC besitzt viele eingebaute Funktionen. Die einfachsten davon"_cp,
             " sind die Rechenzeichen, wie die folgende Programmzeile zeigt :"_cp}),
      Empty(kText),
      Listing({Line(" 10 print 7+9999/3333-5*1"),
               Labels({At(24, "Multiplikationszeichen (*)"_cp),
                       At(22, "Subtraktionszeichen (-)"_cp),
                       At(17, "Divisionszeichen (/)"_cp),
                       At(12, "Additionszeichen (+)"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" BASIC läßt sich also auch wie ein Taschenrechner benutzen. Dabei gilt die"_cp,
             Cat(" Regel ", Q, " Punktrechnung geht vor Strichrechnung ", Q,
                 ", das heißt, es wird"_cp),
             " erst malgenommen und geteilt, dann addiert und subtrahiert. Die Programm-"_cp,
             " zeile oben gibt deshalb das folgende Ergebnis aus :"_cp}),
      Empty(kText),
      Row(kText, " 5"),
      Empty(kText),
      Pause(36),
  };
}

Page VariablesPowersBrackets() {
  return {
      Empty(kText),
      Prose(kText, {" An Stelle von Zahlen können beim Rechnen auch Variablen stehen :"_cp}),
      Empty(kText),
      Listing({Line(" 10 a=123 : b=456 : c=789"),
               Line(" 20 print a+c-b")}),
      Empty(kListing),
      Prose(kText,
            {" Wer sich an Lektion 3 erinnert, wird sich vielleicht wundern, daß diese"_cp,
             " Variablen kein Zeichen für ihren Typ ( %, !, # ) tragen. Eine Variable, deren"_cp,
             " Name kein solches Zeichen hat, ist eine Variable einfacher Genauigkeit."_cp,
             " Neben den vier Grundrechenarten kennt BASIC noch weitere Rechenzeichen, zum"_cp,
             " Beispiel das Zeichen für das Potenzieren, das ^. Die folgende Zeile weist"_cp,
             " der Variablen  potenz  die fünfte Potenz von 8 zu :"_cp}),
      Empty(kText),
      Listing({Line(" 10 potenz=8^5"),
               Labels({At(13, "Potenzierungszeichen (^)"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" 8^5 bedeutet dasselbe wie 8*8*8*8*8, die Variable  potenz  enthält danach"_cp,
             " also den Wert 32768. Wie in der Mathematik können Sie auch Klammern setzen,"_cp,
             " um die Reihenfolge der Rechnung festzulegen :"_cp}),
      Empty(kText),
      Listing({Line(" 10 print (45+44)/3-32")}),
      Empty(kListing),
      SwitchTo(kText),
      Pause(37),
  };
}

Page LeftAndRight() {
  return {
      Empty(kText),
      Prose(kText,
            {" Manchmal braucht ein Programm nur einen Teil einer Stringvariablen. Dafür"_cp,
             " stellt BASIC drei Funktionen zur Verfügung."_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 wohnort$=", Q, "34567 Eichhof", Q)),
               Line(" 20 plz$=LEFT$(wohnort$,5)"),
               Labels({At(25, "Anzahl der zuzuweisenden Zeichen"_cp),
                       At(19, "Variable aus der die Zeichen gelesen werden ( Quellstring )"_cp),
                       At(12, "Befehl um die ersten ( Anzahl ) Zeichen zu lesen"_cp),
                       At(7, "Variable, der die Zeichen zugewiesen werden ( Zielstring )"_cp)})}),
      Empty(kText),
      Prose(kText, {Cat(" plz$ werden so die ersten 5 Zeichen von wohnort$ zugewiesen, also ", Q,
                        "34567", Q, ".")}),
      Empty(kText),
      Listing({Line(" 30 ort$=RIGHT$(wohnort$,7)"),
               Labels({At(26, "Anzahl der zuzuweisenden Zeichen"_cp),
                       At(21, "Quellstring"_cp),
                       At(13, "Befehl um die letzten ( Anzahl ) Zeichen zu lesen"_cp),
                       At(6, "Zielstring"_cp)})},
              ProgramPart::Continues),
      Empty(kText),
      Prose(kText, {Cat(" ort$ erhält die letzten 7 Zeichen von wohnort$, also "_cp, Q, "Eichhof",
                        Q, ".")}),
      Empty(kText),
      Pause(34),
  };
}

// LEFT$(text$,1): the first character, or nothing for an empty text.
std::string FirstCharacter(const std::string& text) { return text.substr(0, 1); }

// Lines 10 to 70 of the example: two names read, their initials joined.
void InitialsDemonstration(Course& course) {
  TextConsole& console = course.console;
  const std::string vorname = console.LineInput(" Bitte geben sie ihren Vornamen ein : ");
  const std::string nachname = console.LineInput(" Bitte geben Sie ihren Nachnamen ein : ");
  const std::string inieins = FirstCharacter(vorname);
  const std::string inizwei = FirstCharacter(nachname);
  const std::string initials = inieins + inizwei;
  console.NewLine();
  console.Print(" Ihre Initialen sind ");
  console.Print(initials);
  console.Print(".");
  console.NewLine();
}

Page InitialsExample() {
  return {
      Empty(kText),
      Row(kText, " Programmbeispiel :"),
      Empty(kText),
      Listing({Line(Cat(" 10 LINE INPUT ", Q, " Bitte geben Sie ihren Vornamen ein : ", Q,
                        ";vorname$")),
               Line(Cat(" 20 LINE INPUT ", Q, " Bitte geben Sie ihren Nachnamen ein : ", Q,
                        ";nachname$")),
               Line(" 30 inieins$=LEFT$(vorname$,1)"),
               Line(" 40 inizwei$=LEFT$(nachname$,1)"),
               Line(" 50 initials$=inieins$+inizwei$"),
               Line(" 60 print"),
               Line(Cat(" 70 print ", Q, " Ihre Initialen sind ", Q, ";initials$;", Q, ".",
                        Q))}),
      Empty(kListing),
      Row(kText, " bewirkt folgendes :"),
      Empty(kText),
      Demo(InitialsDemonstration),
      Empty(kText),
      Prose(kText,
            {" Die Zeilen 30 und 40 weisen den Stringvariablen  inieins$  und  inizwei$  die"_cp,
             " ersten Buchstaben der beiden Namen zu. In Zeile 50 werden die beiden Varia-"_cp,
             Cat(" blen zu  initials$  ", Q, " addiert ", Q, ", das heißt aneinandergehängt."_cp)}),
      Empty(kText, 2),
      Pause(34),
  };
}

Page MidAndLen() {
  return {
      Empty(kText),
      Prose(kText,
            {" Mit MID$ kann ein Teil aus der Mitte einer Stringvariablen gelesen werden. Im"_cp,
             " Beispiel werden ab dem 13. Zeichen des Quellstrings 26 Zeichen zugewiesen :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 adesse$=", Q, "M.Kleinhans, Am.Falkenberger Straße 14 , 34567 Eichhof"_cp,
                        Q)),
               Line(" 20 straße$=MID$(adresse$,13,26)"_cp),
               Labels({At(31, "Anzahl der zuzuweisenden Zeichen"_cp),
                       At(28, {"ab dem ..ten Zeichen sollen ... Zeichen einge-"_cp, "lesen werden."_cp}),
                       At(22, "Quellstring"_cp),
                       At(15, "Befehl, um Zeichen aus der Mitte des Strings zu lesen"_cp),
                       At(8, "Zielstring"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" Nachdem die Zeile 20 ausgeführt wurde, enthält die Variable  straße$  den"_cp,
             " folgenden Teil der Adresse :"_cp}),
      Row(kText, Cat(" straße$ = "_cp, Q, " Am. Falkenberger Straße 14 "_cp, Q, ".")),
      Prose(kText,
            {" Bei LEFT$, RIGHT$ und MID$ darf der Quellstring übrigens zugleich auch der"_cp,
             " Zielstring sein."_cp}),
      Empty(kText),
      Prose(kText, {" LEN gibt die Länge eines Strings, also die Anzahl seiner Zeichen, an."_cp}),
      Empty(kText),
      Listing({Line(" 30 laenge$=LEN(straße$)"_cp)}, ProgramPart::Continues),
      SwitchTo(kText),
      Pause(31),
  };
}

// x$=CHR$(14)+" MUSIK "+CHR$(14) : PRINT x$
void MusicDemonstration(Course& course) {
  TextConsole& console = course.console;
  const std::string x = TextConsole::Chr(14) + " MUSIK " + TextConsole::Chr(14);
  console.Print(x);
  console.NewLine();
}

Page ChrFunction() {
  return {
      Empty(kText),
      Prose(kText,
            {" Der Zeichensatz des PC enthält weit mehr Zeichen, als die Tastatur anbietet,"_cp,
             " vor allem die Grafikzeichen mit den Codes über 125. Sie lassen sich zwar"_cp,
             " eingeben, indem man die Alt-Taste festhält und den Code auf dem Zahlenblock"_cp,
             " tippt, doch manche Zeichen bleiben BASIC ohne die Funktion CHR$ verborgen."_cp,
             " Mit CHR$ können außerdem Tasten wie die Leertaste oder die ENTER-Taste abge-"_cp,
             " fragt oder in Strings eingebaut werden. CHR$ liefert das Zeichen, dessen"_cp,
             " ASCII-Code in der Klammer steht :"_cp}),
      Empty(kText),
      Listing({Line(" 10 print CHR$(2)")}),
      Empty(kListing),
      Row(kText, Cat(" Mit der aufgeführten Programmzeile wird das Zeichen "_cp, Smiley, " ausgegeben.")),
      Empty(kText),
      Listing({Line(Cat(" 10 x$=CHR$(14)+", Q, " MUSIK ", Q, "+CHR$(14)")),
               Line(" 20 print X$")}),
      Empty(kListing),
      Row(kText, " bewirkt die Ausgabe von"),
      Empty(kText),
      Demo(MusicDemonstration),
      Empty(kText),
      Prose(kText,
            {" Besorgen Sie sich am besten eine vollständige ASCII-Tabelle. Dort finden Sie"_cp,
             " alle Codes, z.B. 13 für die ENTER-Taste und 32 für die Leertaste."_cp}),
      Empty(kText),
      Pause(31),
  };
}

constexpr int kHighestCode = 255;

// INPUT " Bitte geben Sie den ASCII-Code ein : "; ascii : PRINT CHR$(ascii)
// CHR$ rounds its argument to a whole number. A code that rounds outside 0
// to 255 has no character: BASIC would stop the program with an error, the
// lesson says so on the row and goes on.
void CodeDemonstration(Course& course) {
  TextConsole& console = course.console;
  const float ascii = console.Input(" Bitte geben Sie den ASCII-Code ein : ", QuestionMark::Add);
  const double code = std::round(static_cast<double>(ascii));
  if (!(code >= 0 && code <= kHighestCode)) {
    console.Print(" Zu diesem Wert gibt es kein Zeichen : der ASCII-Code geht von 0 bis 255."_cp);
  } else {
    console.Print(ShownOnTheRow(TextConsole::Chr(static_cast<int>(code))));
  }
  console.NewLine();
}

Page CodeToCharacterAndAsc() {
  return {
      Empty(kText),
      Listing({Line(" 10 REM ---- Programm zum ausführen von Zeichen anhand des ASCII-Codes ----"_cp),
               Line(Cat(" 20 INPUT ", Q, " Bitte geben Sie den ASCII-Code ein : ", Q, ";ascii")),
               Line(" 30 print CHR$(ascii)")}),
      Empty(kListing),
      Row(kText, " bewirkt folgendes"),
      Empty(kText),
      Demo(CodeDemonstration),
      Empty(kText),
      Prose(kText,
            {" ASC ist das Gegenstück zu CHR$ :  die Funktion liefert den ASCII-Code eines"_cp,
             " angegebenen Zeichens. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 10 x=ASC(q)"),
               Labels({At(11, "Zeichen, dessen ASCII-Code zugewiesen werden soll"_cp),
                       At(9, "ASC-Funktion"_cp),
                       At(5, "Variable, der der ASCII-Code zugewiesen werden soll"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" An Stelle des Zeichens darf auch eine Stringvariable stehen. ASC liefert dann"_cp,
             " den ASCII-Code ihres ersten Zeichens, denn die Funktion gilt immer nur für"_cp,
             " ein einzelnes Zeichen."_cp}),
      Empty(kText),
      Pause(32),
  };
}

// 20 x$=INKEY$ : IF x$="" THEN GOTO 20
// 30 asciicode=ASC(x$) : PRINT " Der ASCII-Code von ";x$;" ist ";asciicode;"."
// A key without a character gives two, code 0 and its scan code; ASC reads
// the first.
void KeyCodeDemonstration(Course& course) {
  TextConsole& console = course.console;
  const std::string x = InkeyWait(console);
  const int asciicode = static_cast<unsigned char>(x.front());
  console.Print(" Der ASCII-Code von ");
  console.Print(ShownOnTheRow(x));
  console.Print(" ist ");
  console.PrintNumber(asciicode);
  console.Print(".");
  console.NewLine();
}

Page KeyCodeAndOutlook() {
  return {
      Empty(kText),
      Listing({Line(" 10 REM -- Programm zur Ausgabe des ASCII-Codes des eingegebenen Zeichens --"),
               Line(Cat(" 20 x$=INKEY$ : IF x$=", Q, Q, " then goto 20")),
               Line(" 30 asciicode=ASC(x$)"),
               Line(Cat(" 40 print ", Q, " Der ASCII-Code von ", Q, ";x$;", Q, " ist ",
                        Q, ";ascii-code$;", Q, ".", Q))}),
      Empty(kListing),
      Prose(kText,
            {" Zeile 20 fragt die Tastatur so lange ab, bis eine Taste gedrückt wird ( die"_cp,
             " Funktion INKEY$ lernen Sie in Lektion 5 kennen ). Zeile 30 weist der Varia-"_cp,
             " blen den ASCII-Code dieser Taste zu. Probieren Sie es selbst aus :"_cp,
             " Drücken Sie bitte eine beliebige Taste !"_cp}),
      Empty(kText),
      Demo(KeyCodeDemonstration),
      Empty(kText),
      Prose(kText,
            {" Damit haben Sie die wichtigsten Funktionen von BASIC kennengelernt. BASIC"_cp,
             " besitzt aber noch viele weitere Funktionen, so die trigonometrischen Funk-"_cp,
             " tionen wie SIN, COS und TAN, weitere mathematische Funktionen, Funktionen"_cp,
             " zum Umwandeln von Zahlen und Strings sowie die Vergleichsoperatoren < , > ,"_cp,
             " = und <>. Sie alle hier zu behandeln, würde den Rahmen dieses Kurses für"_cp,
             " Einsteiger sprengen. Wer mehr darüber wissen möchte, findet sie in der"_cp,
             " weiterführenden Literatur beschrieben, die im Menü INFORMATIONEN des Haupt-"_cp,
             " programms aufgeführt ist."_cp}),
      Empty(kText),
  };
}

Page Exercises() {
  Exercise product = TestExercise({}, " Sie wollen das Ergebnis der Faktoren 9 und 11 ausPRINTen :",
                                  {"print 9*11", "PRINT 9*11", "print 11*9", "PRINT 11*9"},
                                  kExercisePraise, " Leider Falsch !  Richtig ist :  PRINT 9*11");
  // The last empty row of the page belongs to the black pause below.
  product.blank_after_feedback = BlankRow::Omit;
  return {
      Ask(TestExercise({" Sie wollen die ersten 4 Zeichen des Strings  ort$  der Variable  plz$ zu-"},
                       " weisen : ", {"plz$=LEFT$(ort$,4)", "plz$=left$(ort$,4)", "PLZ$=LEFT$(ORT$,4)"},
                       kExercisePraise, " Leider Falsch !  Richtig ist :  plz$=LEFT$(ort$,4)")),
      Ask(TestExercise({" Sie wollen die Länge des Strings  adresse$  der Variable  laenge  zuweisen :"_cp}, " ",
                       {"laenge=LEN(adresse$)", "laenge=len(adresse$)", "LAENGE=LEN(ADRESSE$)"},
                       kExercisePraise, " Leider Falsch !! Richtig ist :  laenge=LEN(adresse$)")),
      Ask(TestExercise({" Sie wollen der Variable  x$  ein Zeichen mit dem ASCII-Code 232 ( Φ ) zuwei-"_cp},
                       " sen : ", {"x$=CHR$(232)", "x$=chr$(232)", "X$=CHR$(232)"},
                       kExercisePraise, " Leider Falsch !!!  Richtig ist :  x$=CHR$(232)")),
      Ask(std::move(product)),
      SwitchTo(kText),
      Empty(kText),
      Pause(30),
  };
}

}  // namespace

LessonBuilder Lesson() {
  return LessonBuilder(4)
      .Pages({Arithmetic(), VariablesPowersBrackets(), LeftAndRight(), InitialsExample(), MidAndLen(),
              ChrFunction(), CodeToCharacterAndAsc(), KeyCodeAndOutlook()})
      // The one test prompt with a trailing blank.
      .TestPrompt(12, Cat(kTestPrompt, " "))
      .TestPages({Exercises()});
}

}  // namespace tavolin::lessons
