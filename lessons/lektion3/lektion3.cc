// Lesson 3: variables. Numeric and alphanumeric data, string variables ($),
// integer (%), single (!) and double (#) precision variables, the system
// variables TIME$ and DATE$, a word on arrays, and SWAP; one live
// demonstration (LINE INPUT of the user's town), the SWAP exercise and a quiz
// on a faulty listing on one test page, the solution on the next, and the
// closing box that hands over to lesson 4.
#include <string>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/exercise.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The praise lines of the SWAP exercise and of the quiz.
constexpr SuccessLineForm kExercisePraise{24, "      R I C H T I G     ", 2};
// The unnamed namespace keeps this constant local to the file, so it can share its name with the
// one in lesson 2 and still hold other values.
constexpr SuccessLineForm kQuizPraise{26, "   Alles  R I C H T I G   ", 1};

// Label columns count from 1 along the listing line: in the assignment to vorname$ the name fills
// columns 5 to 12 and Friedrich 15 to 23, so 9 and 22 point into the middle of each. The upper
// label is put together with Cat() because it contains quotation marks.
Page KindsOfData() {
  return {
      Prose(kText,
            {" Während ein Programm läuft, können Werte und Texte in Variablen gespeichert"_cp,
             " werden, damit sie später im Programm wieder zur Verfügung stehen. In dieser"_cp,
             " Lektion lernen Sie die verschiedenen Arten von Variablen kennen."_cp}),
      Empty(kText),
      Row(kText, " Numerische Daten"),
      Prose(kText, {" Das sind Zahlen, mit denen der Computer rechnen kann, z.B. 12, 3.75 oder -40."_cp}),
      Empty(kText),
      Row(kText, " Alphanumerische Daten"),
      Prose(kText,
            {" Sie können aus allen Zeichen bestehen, die der Computer darstellen kann, und"_cp,
             " heißen Zeichenketten oder Strings. Ein String muß in Anführungszeichen ein-"_cp,
             " geschlossen werden. Hier wird einer Stringvariablen ein Name zugewiesen :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 vorname$=", Q, "Friedrich", Q, " ")),
               Labels({At(22, Cat("String/Zeichenkette ( in "_cp, Q, "...", Q, " eingeschlossen )")),
                       At(9, "Stringvariable ( durch ein $ makiert )"_cp)}, LabelStems::Above, LabelSpacing::Spaced)}),
      Empty(kText),
      Pause(31),
  };
}

// LINE INPUT " Bitte geben Sie ihren Wohnort ein : ";wohnort$
// PRINT " Sie wohnen in ";wohnort$;"."
void TownDemonstration(Course& course) {
  // The prompt and both fixed pieces of the answer repeat the two-line listing in
  // StringVariables(), which announces this run with "bewirkt folgendes". Change both places
  // together. The entry "Berlin" gives " Sie wohnen in Berlin.", and an empty string gives " Sie
  // wohnen in .".
  TextConsole& console = course.console;
  const std::string wohnort = console.LineInput(" Bitte geben Sie ihren Wohnort ein : ");
  // Three items, as PRINT writes them: a town too long for the rest of the
  // row moves to the next one.
  console.Print(" Sie wohnen in ");
  console.Print(wohnort);
  console.Print(".");
  console.NewLine();
}

// The greeting occurs twice, in the listing and as a typed output row, both with the leading blank
// that belongs to the string. The first example only shows its result; the second is really run
// through Demo(), which gets the function and calls nothing while the page is being built.
Page StringVariables() {
  return {
      Empty(kText),
      Prose(kText,
            {" Strings werden in Stringvariablen gespeichert. Eine Stringvariable erkennt"_cp,
             " man an dem $, das am Ende ihres frei wählbaren Namens steht. Im folgenden"_cp,
             " Beispiel wird eine Begrüßung zugewiesen und anschließend ausgegeben :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 hallo$=", Q, " Hallöchen und viel Spaß mit dem Tavoline !"_cp, Q)),
               Line(" 20 PRINT hallo$")}),
      Empty(kListing),
      Row(kText, " bewirkt die Ausgabe von :"),
      Empty(kText),
      Row(kText, " Hallöchen und viel Spaß mit dem Tavoline !"_cp),
      Empty(kText),
      Prose(kText,
            {" Im nächsten Beispiel wird der Wohnort, den Sie eintippen, in der String-"_cp,
             " variablen  wohnort$  gespeichert und danach in einem Satz ausgegeben."_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 LINE INPUT ", Q, " Bitte geben Sie ihren Wohnort ein : ", Q,
                        ";wohnort$")),
               Line(Cat(" 20 PRINT ", Q, " Sie wohnen in ", Q, ";wohnort$;", Q, ".",
                        Q))}),
      Empty(kListing),
      Row(kText, " bewirkt folgendes :"),
      Empty(kText),
      Demo(TownDemonstration),
      Empty(kText),
      Pause(34),
  };
}

// The limits are those of a signed 16-bit number. BASIC rounds on assignment instead of cutting
// off, so 20.80 becomes 21 and 10.70 becomes 11. The result row is fixed text; its leading blank
// is the place BASIC's PRINT keeps for the sign.
Page IntegerVariables() {
  return {
      Empty(kText),
      Prose(kText,
            {" Nicht nur Texte, auch Zahlen lassen sich in Variablen speichern. Für Zahlen"_cp,
             " gibt es drei Arten von numerischen Variablen :  die Integer-Variablen, die"_cp,
             " Variablen einfacher Genauigkeit und die Variablen doppelter Genauigkeit."_cp,
             " Sie unterscheiden sich darin, welche Zahlen sie aufnehmen können und wie"_cp,
             " genau sie damit rechnen."_cp}),
      Empty(kText),
      Row(kText, " Integer-Variablen"),
      Prose(kText,
            {" Integer-Variablen nehmen nur ganze Zahlen von -32768 bis +32767 auf. Man"_cp,
             " kennzeichnet sie durch ein %, das an den Namen angehängt wird. Weist man"_cp,
             " einer Integer-Variablen einen Wert wie 10.70 zu, so wird er auf 11 gerundet."_cp,
             " Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 10 hausnummer%=20.80"), Line(" 20 PRINT hausnummer%")}),
      Empty(kListing),
      Row(kText, " das Ergebnis ist, nicht wie erwartet 20.80, sondern :"),
      Empty(kText),
      Row(kText, " 21"),
      Empty(kText),
      Prose(kText,
            {" Da eine Integer-Variable nur ganze Zahlen speichern kann, hat BASIC den Wert"_cp,
             " 20.80 auf die nächste ganze Zahl, also auf 21, gerundet."_cp}),
      Empty(kText),
      Pause(28),
  };
}

// 499999*1.5 is exactly 749998.5, seven digits, which single precision can still show in full. A
// replacement example should stay within seven digits, or the typed result row would no longer be
// what BASIC prints.
Page SingleAndDoublePrecision() {
  return {
      Empty(kText),
      Row(kText, " Variablen des Typs Einfache Genauigkeit"),
      Empty(kText),
      Prose(kText,
            {" Diese Variablen nehmen Werte von -1.701412E38 bis +1.701412E38 auf und werden"_cp,
             " durch ein ! am Ende des Namens gekennzeichnet. Sie können auch Zahlen mit"_cp,
             " Nachkommastellen speichern. Im Beispiel wird 499999 mit 1.5 malgenommen :"_cp}),
      Empty(kText),
      Listing({Line(" 10 rechnung!=499999*1.5"), Line(" 20 print rechnung!")}),
      Empty(kListing),
      Prose(kText,
            {" In Zeile 10 wird das Ergebnis der Multiplikation der Variablen  rechnung!"_cp,
             " zugewiesen. Zeile 20 gibt es aus, das Ergebnis lautet :"_cp}),
      Empty(kText),
      Row(kText, " 749998.5"),
      Empty(kText),
      Row(kText, " Variablen des Typs Doppelte Genauigkeit"),
      Empty(kText),
      Prose(kText,
            {" Variablen doppelter Genauigkeit nehmen Werte von -1.701411834604692D38 bis"_cp,
             " +1.701411834604692D38 auf. Sie werden durch ein # am Ende des Namens gekenn-"_cp,
             " zeichnet und können ebenfalls Zahlen mit Nachkommastellen speichern, aber"_cp,
             " mit viel mehr Stellen als die Variablen einfacher Genauigkeit."_cp}),
      Empty(kText, 2),
      Pause(37),
  };
}

// The last page runs into the test prompt (row 24), one empty red row above it.
Page SystemVariablesAndSwap() {
  // There is no Pause at the end because the test prompt follows at once. The final kTest row
  // already belongs to the look of the test, so new material has to go above it.
  return {
      Empty(kText),
      Row(kText, " System-Variablen"),
      Prose(kText,
            {" Einige Variablen und Funktionen ( siehe Lektion 4 ) legt BASIC selbst an. Sie"_cp,
             " sind für bestimmte Daten reserviert und dienen meist dazu, Auskunft über den"_cp,
             " Ablauf des Programms zu geben."_cp}),
      Empty(kText),
      Row(kListing, " TIME$"),
      Prose(kText, {" Hier ist die Uhrzeit gespeichert, die der PC als Systemzeit führt."_cp}),
      Empty(kText),
      Row(kListing, " DATE$"),
      Empty(kListing),
      Prose(kText, {" Hier ist das Datum gespeichert, das der PC führt."_cp}),
      Empty(kText),
      Prose(kText,
            {" Außerdem gibt es noch sogenannte Felder ( Arrays ). Sie sind für einen Kurs"_cp,
             " für Einsteiger jedoch zu kompliziert und werden deshalb hier nicht weiter"_cp,
             " behandelt."_cp}),
      Empty(kText),
      Row(kListing, " SWAP"),
      Prose(kText,
            {" SWAP vertauscht die Inhalte zweier Variablen. Dabei müssen beide Variablen"_cp,
             " vom gleichen Typ sein. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 10 SWAP vorname$,nachname$")}),
      Empty(kTest),
  };
}

// The faulty listing of the quiz (the test program with its deliberate
// errors), shown on the test page and again with the solution.
Page FaultyListing() {
  return {
      Listing(kTest, {Line(" 10 REM ----------- Programm für den Test von Lektion 3 -----------"_cp),
                      Line(Cat(" 20 LINE INPUT ", Q, " Ihren Namen, bitte : ", Q, ";dername")),
                      Line(Cat(" 30 LINE INPUT ", Q, " Ihren Vornamen, bitte : ", Q, ";vorname$")),
                      Line(" 40 SWAP dername$:vorname"),
                      Line(Cat(" 50 PRINT ", Q, " Sie heißen "_cp, Q, ";dername$;vorname$", Q,
                               ".", Q)),
                      Elision(" ..."), Line(" 100 zahl%=100000")}),
  };
}

// Joins two pages, since a braced list can't take in the parts of another page. The first page is
// passed by value, so callers can move theirs in and get the extended one back; the second is only
// read and its parts are copied. An empty second page changes nothing.
Page Append(Page page, const Page& more) {
  page.insert(page.end(), more.begin(), more.end());
  return page;
}

// The task stands in a lead row of its own, which leaves a single blank as the prompt. Six
// spellings are accepted: SWAP, swap and Swap, each with the names in small or in capital letters,
// and without a blank after the comma.
Exercise SwapExercise() {
  return TestExercise({" Sie wollen die Inhalte der Variablen  vorname$  und  nachname$  vertauschen :"}, " ",
                      {"SWAP VORNAME$,NACHNAME$", "SWAP vorname$,nachname$", "swap vorname$,nachname$",
                       "swap VORNAME$,NACHNAME$", "Swap vorname$,nachname$", "Swap VORNAME$,NACHNAME$"},
                      kExercisePraise, "   Leider FALSCH !  Richtig ist :  SWAP vorname$,nachname$");
}

LineNumberQuiz ListingQuiz() {
  LineNumberQuiz quiz;
  quiz.lead_lines = {
      std::string(" In welchen Programmzeilen stecken Fehler (3 Eingaben durch Kommata getrennt):")};
  quiz.prompt = " ";
  // The question is in the lead line, which ends in a colon, and the prompt is just a blank, so
  // the question mark is requested separately.
  quiz.question_mark = QuestionMark::Add;
  // The numbers appear again in the correction line below; keep the two equal.
  quiz.expected = {20, 40, 100};
  quiz.success_line = SuccessLine(kQuizPraise);
  quiz.correction_line = "  Leider nicht ganz korrekt !  Richtig ist: 20,40,100";
  return quiz;
}

// The exercise, the listing and the quiz on one red page; its pause stays red.
Page ExerciseAndQuiz() {
  // The page grows in three steps: exercise, listing, quiz. The moved page is assigned again at
  // once, so it is valid for the next step. The listing has to stand before the quiz that asks
  // about it, and no SwitchTo(kText) comes before the pause.
  Page page = {Ask(SwapExercise()), Empty(kTest)};
  page = Append(std::move(page), FaultyListing());
  return Append(std::move(page), {Empty(kTest), Ask(ListingQuiz()), Pause(36)});
}

Page Solution() {
  // The listing is shown again so that each verdict can be compared with its line. There is one
  // row for each of the six program lines: 10, 30 and 50 are correct, and 20, 40 and 100 are the
  // ones ListingQuiz() expects.
  Page page = Append({Empty(kTest)}, FaultyListing());
  return Append(std::move(page), {
                                     Empty(kTest, 2),
                                     Row(kTest, "                                Auflösung"_cp),
                                     Empty(kTest),
                                     Row(kTest, " Zeile  10 :  Korrekt !"),
                                     Row(kTest, " Zeile  20 :  Falsch, die Variable muß eine des Typs String ($) sein."_cp),
                                     Row(kTest, " Zeile  30 :  Korrekt !"),
                                     Row(kTest, " Zeile  40 :  Falsch, an Stelle des Doppelpunktes muß ein Komma stehen"_cp),
                                     Row(kTest, " Zeile  50 :  Korrekt !"),
                                     Row(kTest, " Zeile 100 :  Der Wert 100000 paßt nicht zum Variablentyp Integer."_cp),
                                     Empty(kTest, 3),
                                     Pause(35),
                                 });
}

}  // namespace

// ExerciseAndQuiz() must come before Solution(), which gives the answers away.
// SystemVariablesAndSwap() has to remain the last of the normal pages, because it ends without a
// pause and leads straight into the test.
LessonBuilder Lesson() {
  return LessonBuilder(3)
      .Pages({KindsOfData(), StringVariables(), IntegerVariables(), SingleAndDoublePrecision(),
              SystemVariablesAndSwap()})
      .TestPrompt(16)
      .TestPages({ExerciseAndQuiz(), Solution()});
}

}  // namespace tavolin::lessons
