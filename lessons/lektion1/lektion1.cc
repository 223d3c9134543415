// Lesson 1: the commands for typing in a program. Direct mode and program
// mode, then LIST, RUN, NEW, DELETE, RENUM, SAVE, CONT, FRE(0), KEY and
// SYSTEM, each with its forms; one page where the beginner tries them out in
// the BASIC practice (the interpreter's direct mode in miniature), a page
// that sums the commands up, a test of seven exercises on two pages, and the
// closing box that hands over to lesson 2.
//
// Like lessons 2 to 7 the lesson reads its answers with the buffer line
// editor; the practice reads its lines on the screen row, as the
// interpreter did.
#include <string>

#include "basic/devices.h"
#include "basic/interpreter.h"
#include "lessons/skeleton/lesson_script.h"
#include "runtime/exercise.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The praise line of every exercise.
constexpr SuccessLineForm kPraise{21, "    R I C H T I G    ", 0};

Page DirectAndProgramMode() {
  return {
      Prose(kText,
            {" In dieser Lektion lernen Sie, wie man ein BASIC-Programm eintippt, ansieht,"_cp,
             " ändert, startet, speichert und verläßt. Ist BASIC bereit, so meldet es sich"_cp,
             Cat(" mit "_cp, Q, "Ok"_cp, Q, ". Jede Zeile, die Sie eintippen, schließen Sie mit ENTER ab."_cp)}),
      Empty(kText),
      Row(kText, " Der Direktmodus"_cp),
      Prose(kText,
            {" Eine Zeile ohne Zeilennummer führt BASIC sofort aus, wenn Sie ENTER drücken."_cp,
             " So läßt sich BASIC wie ein Taschenrechner benutzen. Beispiel :"_cp}),
      Listing({Line(" PRINT 3*4"_cp)}),
      Row(kText, " 12"_cp),
      Empty(kText),
      Row(kText, " Der Programmodus"_cp),
      Prose(kText,
            {" Beginnt eine Zeile mit einer Zahl, der Zeilennummer, so wird sie nicht aus-"_cp,
             " geführt, sondern als Programmzeile gespeichert. Erst der Befehl RUN führt die"_cp,
             " gespeicherten Zeilen aus, in der Reihenfolge ihrer Nummern. Beispiel :"_cp}),
      Listing({Line(" 10 PRINT 3*4"_cp)}),
      Empty(kListing),
      Prose(kText,
            {" Zeilennummern gehen von 0 bis 65529. Man zählt meist in Zehnerschritten"_cp,
             " (10, 20, 30 ...), damit später noch Zeilen dazwischen Platz haben."_cp}),
      Empty(kText),
      Pause(31),
  };
}

Page ListCommand() {
  return {
      Empty(kText),
      Row(kListing, " LIST"_cp),
      Prose(kText,
            {" LIST zeigt das Programm, das im Speicher steht, auf dem Bildschirm an, Zeile"_cp,
             " für Zeile und nach Zeilennummern geordnet, gleich in welcher Reihenfolge die"_cp,
             " Zeilen eingetippt wurden. Die Befehlswörter schreibt BASIC dabei groß."_cp}),
      Empty(kText),
      Row(kListing, " LIST"_cp),
      Row(kText, "        zeigt das ganze Programm"_cp),
      Row(kListing, " LIST 30"_cp),
      Row(kText, "        zeigt nur die Zeile 30"_cp),
      Row(kListing, " LIST 10-50"_cp),
      Row(kText, "        zeigt die Zeilen 10 bis 50"_cp),
      Row(kListing, " LIST -50"_cp),
      Row(kText, "        zeigt alle Zeilen bis zur Zeile 50"_cp),
      Row(kListing, " LIST 50-"_cp),
      Row(kText, "        zeigt alle Zeilen ab der Zeile 50"_cp),
      Empty(kText),
      Prose(kText,
            {" Ist das Programm länger als der Bildschirm, so rollen die ersten Zeilen"_cp,
             " oben hinaus; mit LIST 10-50 sieht man dann nur den Teil, den man braucht."_cp,
             " Danach meldet sich BASIC wieder mit Ok."_cp}),
      Empty(kText, 2),
      Pause(33),
  };
}

Page RunAndNew() {
  return {
      Empty(kText),
      Row(kListing, " RUN"_cp),
      Prose(kText,
            {" RUN startet das Programm im Speicher bei seiner kleinsten Zeilennummer."_cp,
             " Ist es zu Ende, so meldet sich BASIC mit Ok, und das Programm bleibt im"_cp,
             " Speicher: Sie können es ändern und noch einmal starten."_cp}),
      Empty(kText),
      Row(kListing, " RUN"_cp),
      Listing({Shown(" RUN 100"_cp),
               Labels({At(6, "Zeilennummer, bei der das Programm beginnen soll"_cp)})},
              ProgramPart::None),
      Empty(kText),
      Row(kListing, " NEW"_cp),
      Prose(kText,
            {" NEW löscht das ganze Programm im Speicher, dazu alle Variablen. Danach kann"_cp,
             " ein neues Programm eingetippt werden. Vorsicht: ein Programm, das nicht mit"_cp,
             " SAVE gespeichert wurde, ist nach NEW verloren."_cp}),
      Empty(kText),
      Row(kListing, " NEW"_cp),
      Empty(kListing),
      Prose(kText,
            {" Eine einzelne Zeile ändert man, indem man sie mit derselben Nummer neu"_cp,
             " eintippt: die neue Zeile ersetzt die alte."_cp}),
      Empty(kText, 2),
      Pause(31),
  };
}

Page DeleteCommand() {
  return {
      Empty(kText),
      Row(kListing, " DELETE"_cp),
      Prose(kText,
            {" DELETE löscht einzelne Zeilen oder ganze Bereiche des Programmes. Die Zeilen"_cp,
             " werden angegeben wie bei LIST :"_cp}),
      Empty(kText),
      Row(kListing, " DELETE 40"_cp),
      Row(kText, "          löscht die Zeile 40"_cp),
      Row(kListing, " DELETE 100-150"_cp),
      Row(kText, "          löscht die Zeilen 100 bis 150"_cp),
      Row(kListing, " DELETE -50"_cp),
      Row(kText, "          löscht alle Zeilen bis zur Zeile 50"_cp),
      Empty(kText),
      Prose(kText,
            {Cat(" Gibt es die Zeile 40 nicht, so antwortet BASIC mit "_cp, Q, "Illegal function call"_cp,
                 Q, "."_cp),
             " Eine einzelne Zeile läßt sich auch ohne DELETE löschen: man tippt nur ihre"_cp,
             " Nummer ein und drückt ENTER."_cp}),
      Empty(kText),
      Listing({Shown(" 40"_cp),
               Labels({At(3, "löscht die Zeile 40 ebenso"_cp)})},
              ProgramPart::None),
      Empty(kText, 3),
      Pause(32),
  };
}

Page RenumCommand() {
  return {
      Empty(kText),
      Row(kListing, " RENUM"_cp),
      Prose(kText,
            {" Wer oft Zeilen einfügt, hat bald Nummern wie 11, 12, 15 und keinen Platz mehr"_cp,
             " dazwischen. RENUM numeriert das Programm neu, in Zehnerschritten ab 10. Die"_cp,
             " Sprungziele hinter GOTO und GOSUB ändert RENUM dabei mit. Aus"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 1 PRINT "_cp, Q, "Hallo"_cp, Q)), Line(" 2 GOTO 1"_cp)}),
      Empty(kListing),
      Row(kText, " wird nach RENUM :"_cp),
      Empty(kText),
      Row(kListing, Cat(" 10 PRINT "_cp, Q, "Hallo"_cp, Q)),
      Row(kListing, " 20 GOTO 10"_cp),
      Empty(kListing),
      Prose(kText, {" Man kann auch angeben, wie neu numeriert werden soll :"_cp}),
      Empty(kText),
      Listing({Shown(" RENUM 100,50,20"_cp),
               Labels({At(15, "Abstand der neuen Zeilennummern"_cp),
                       At(12, "ab dieser alten Zeile wird neu numeriert"_cp),
                       At(8, "erste neue Zeilennummer"_cp)})},
              ProgramPart::None),
      Empty(kText, 2),
      Pause(30),
  };
}

Page SaveCommand() {
  return {
      Empty(kText),
      Row(kListing, " SAVE"_cp),
      Prose(kText,
            {" SAVE schreibt das Programm im Speicher als Datei auf die Diskette oder die"_cp,
             " Festplatte, damit es nach dem Ausschalten nicht verloren ist. Hat der Name"_cp,
             " keine Endung, so hängt BASIC .BAS an."_cp}),
      Empty(kText),
      Listing({Shown(Cat(" SAVE "_cp, Q, "BRIEF"_cp, Q)),
               Labels({At(9, "Dateiname ( die Datei heißt dann BRIEF.BAS )"_cp)})},
              ProgramPart::None),
      Empty(kText),
      Prose(kText,
            {" Normalerweise speichert BASIC das Programm in einer kurzen Form, die nur"_cp,
             " BASIC selbst lesen kann. Mit ,A wird es als ASCII-Datei gespeichert, als"_cp,
             " lesbarer Text, den man mit jedem Editor ansehen und drucken kann :"_cp}),
      Empty(kText),
      Listing({Shown(Cat(" SAVE "_cp, Q, "BRIEF"_cp, Q, ",A"_cp)),
               Labels({At(16, "als ASCII-Datei speichern"_cp)})},
              ProgramPart::None),
      Empty(kText),
      Prose(kText,
            {Cat(" Mit LOAD "_cp, Q, "BRIEF"_cp, Q, " holt man das Programm später wieder in den Speicher."_cp),
             " In diesem Kurs werden keine Programme gespeichert: die Übung dieser Lektion"_cp,
             " sagt bei SAVE nur, was BASIC tun würde."_cp}),
      Empty(kText),
      Pause(31),
  };
}

Page ContCommand() {
  return {
      Empty(kText),
      Row(kListing, " CONT"_cp),
      Prose(kText,
            {" Ein laufendes Programm hält man mit Strg+Pause an, auch eines, das sich in"_cp,
             " einer Endlosschleife verfangen hat. Im Kurs drücken Sie dafür Strg und \\."_cp,
             " BASIC nennt die Zeile, in der es angehalten hat, und meldet sich mit Ok :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 PRINT "_cp, Q, "Endlos "_cp, Q, ";"_cp)), Line(" 20 GOTO 10"_cp)}),
      Empty(kListing),
      Row(kText, " Break in 20"_cp),
      Row(kText, " Ok"_cp),
      Empty(kText),
      Prose(kText,
            {" Nun können Sie im Direktmodus nachsehen, was in den Variablen steht, zum"_cp,
             " Beispiel mit PRINT A. Mit CONT läuft das Programm dort weiter, wo es"_cp,
             " angehalten wurde :"_cp}),
      Empty(kText),
      Row(kListing, " CONT"_cp),
      Empty(kListing),
      Prose(kText,
            {" Wurde das Programm inzwischen geändert, so geht das nicht mehr, und BASIC"_cp,
             Cat(" antwortet mit "_cp, Q, "Can't continue"_cp, Q, "."_cp)}),
      Empty(kText, 2),
      Pause(31),
  };
}

Page KeyCommand() {
  return {
      Empty(kText),
      Row(kListing, " KEY"_cp),
      Prose(kText,
            {" In der untersten Zeile, der Zeile 25, zeigt BASIC, welche Befehle auf den"_cp,
             " Funktionstasten F1 bis F10 liegen. Ein Druck auf F2 tippt zum Beispiel RUN"_cp,
             " und ENTER für Sie; das ← steht für ENTER :"_cp}),
      Empty(kText),
      Row(kText, Cat("1LIST   2RUN←   3LOAD"_cp, Q, "  4SAVE"_cp, Q, "  5CONT←  6,"_cp, Q,
                     "LPT1 7TRON←  8TROFF← 9KEY    0SCREEN"_cp)),
      Empty(kText),
      Row(kListing, " KEY OFF"_cp),
      Row(kText, "          blendet die Zeile 25 aus"_cp),
      Row(kListing, " KEY ON"_cp),
      Row(kText, "          zeigt sie wieder an"_cp),
      Row(kListing, " KEY LIST"_cp),
      Row(kText, "          zeigt die Belegung aller zehn Tasten untereinander"_cp),
      Row(kListing, Cat(" KEY 1,"_cp, Q, "FILES"_cp, Q)),
      Row(kText, "          legt einen neuen Text auf die Taste F1"_cp),
      Empty(kText),
      Prose(kText,
            {" Die Übung dieser Lektion hat keine Zeile 25 und keine Funktionstasten;"_cp,
             " KEY LIST zeigt dort aber, welcher Text auf welcher Taste liegen würde."_cp}),
      Empty(kText, 3),
      Pause(31),
  };
}

Page FreAndSystem() {
  return {
      Empty(kText),
      Row(kListing, " FRE(0)"_cp),
      Prose(kText,
            {" FRE(0) sagt, wie viele Bytes im Speicher noch frei sind, für das Programm und"_cp,
             " seine Variablen. Im Direktmodus läßt man sich den Wert mit PRINT zeigen :"_cp}),
      Empty(kText),
      Listing({Line(" PRINT FRE(0)"_cp)}),
      Row(kText, " 60300"_cp),
      Empty(kText),
      Prose(kText,
            {" Jede Programmzeile und jede Variable braucht Platz: je länger das Programm,"_cp,
             " desto kleiner die Zahl. Die 0 in der Klammer hat keine Bedeutung, es darf"_cp,
             " jede Zahl dort stehen."_cp}),
      Empty(kText),
      Row(kListing, " SYSTEM"_cp),
      Prose(kText,
            {" SYSTEM beendet BASIC, und Sie sind wieder bei DOS. Das Programm im Speicher"_cp,
             " ist danach verloren: speichern Sie es vorher mit SAVE, wenn Sie es noch"_cp,
             " brauchen. Das Zeichen von DOS zeigt, daß BASIC beendet ist :"_cp}),
      Empty(kText),
      Row(kListing, " SYSTEM"_cp),
      Row(kText, " C:\\>"_cp),
      Empty(kText, 2),
      Pause(31),
  };
}

// The practice: the lines the beginner types go to a small direct mode of
// the interpreter, blue on white as the course shows what BASIC prints,
// until SYSTEM, or Esc on an empty line.
void Practice(Course& course) { RunInterpreterSession(course); }

Page PracticePage() {
  return {
      Empty(kText),
      Row(kText, " Probieren Sie es selbst aus !"_cp),
      Empty(kText),
      Prose(kText,
            {" Hier arbeiten Sie wie im Direktmodus von BASIC. Tippen Sie Programmzeilen"_cp,
             Cat(" mit Nummern ein, zum Beispiel  10 PRINT "_cp, Q, "Hallo"_cp, Q, "  und  20 GOTO 10 , und"_cp),
             " probieren Sie LIST, RUN, NEW, DELETE, RENUM, CONT, PRINT FRE(0) und CLS."_cp,
             " Im Programm versteht die Übung PRINT, INPUT, GOTO, CLS, END und REM."_cp,
             " Eine Endlosschleife halten Sie mit Strg und \\ an."_cp}),
      Empty(kText),
      Prose(kText,
            {" Mit SYSTEM, oder mit Esc in einer leeren Zeile, geht die Lektion weiter."_cp,
             " Auf jeder Seite mit einem Programm holt F2 es hierher, zum Ausprobieren."_cp}),
      SwitchTo(kListing),
      Demo(Practice),
      SwitchTo(kText),
      Clear(),
  };
}

// A row of the summary: the command in blue, what it does in black from
// column 17.
void AddSummaryRow(Page& page, std::string_view command, std::string_view meaning) {
  page.push_back(RowStay(kListing, Cat(" "_cp, command)));
  page.push_back(RowStay(kText, Blanks(15 - static_cast<int>(command.size()))));
  page.push_back(Row(kText, meaning));
}

Page SummaryPage() {
  Page page{
      Empty(kText),
      Prose(kText, {" Die Befehle dieser Lektion auf einen Blick :"_cp}),
      Empty(kText),
  };
  AddSummaryRow(page, "LIST 10-50"_cp, "zeigt die Zeilen 10 bis 50 (LIST allein: das ganze Programm)"_cp);
  AddSummaryRow(page, "RUN"_cp, "startet das Programm"_cp);
  AddSummaryRow(page, "NEW"_cp, "löscht das ganze Programm"_cp);
  AddSummaryRow(page, "DELETE 10-50"_cp, "löscht die Zeilen 10 bis 50"_cp);
  AddSummaryRow(page, "RENUM"_cp, "numeriert die Zeilen neu: 10, 20, 30 ..."_cp);
  AddSummaryRow(page, Cat("SAVE "_cp, Q, "NAME"_cp, Q), "speichert das Programm (mit ,A als ASCII-Datei)"_cp);
  AddSummaryRow(page, "CONT"_cp, "setzt ein angehaltenes Programm fort"_cp);
  AddSummaryRow(page, "PRINT FRE(0)"_cp, "zeigt, wie viele Bytes noch frei sind"_cp);
  AddSummaryRow(page, "KEY OFF"_cp, "blendet die Zeile 25 aus (KEY ON zeigt sie wieder)"_cp);
  AddSummaryRow(page, "SYSTEM"_cp, "beendet BASIC, zurück zu DOS"_cp);
  page.push_back(Empty(kText, 9));
  return page;
}

Exercise Question(std::string_view prompt, std::initializer_list<std::string_view> accepted,
                  std::string_view answer) {
  return TestExercise({}, prompt, accepted, kPraise, Cat(" Leider Falsch !  Richtig ist :  "_cp, answer));
}

std::string Quoted(std::string_view command, std::string_view name) { return Cat(command, Q, name, Q); }

Page FirstTestPage() {
  return {
      Ask(Question(" Die Programmzeilen 100 bis 150 sollen gelöscht werden : "_cp,
                   {"DELETE 100-150", "delete 100-150"}, "DELETE 100-150")),
      Ask(Question(" Die Zeilen 10 bis 50 sollen aufgelistet werden : "_cp, {"LIST 10-50", "list 10-50"},
                   "LIST 10-50")),
      Ask(Question(" Das Programm im Speicher soll gestartet werden : "_cp, {"RUN", "run"}, "RUN")),
      Ask(Question(" Ein angehaltenes Programm soll weiterlaufen : "_cp, {"CONT", "cont"}, "CONT")),
      Empty(2),
      SwitchTo(kText),
      // The next test page is red again.
      Pause(31, kContinuePrompt, QuestionMark::None, AfterPause::Keep),
      SwitchTo(kTest),
      Clear(),
  };
}

Page SecondTestPage() {
  const std::string save_spiel = Quoted("SAVE ", "SPIEL");
  return {
      Empty(kTest),
      Ask(Question(" Das Programm soll unter dem Namen SPIEL gespeichert werden : "_cp,
                   {save_spiel, Quoted("save ", "SPIEL"), Quoted("SAVE ", "spiel"), Quoted("save ", "spiel")},
                   save_spiel)),
      Ask(Question(" Die Zeilen sollen in Zehnerschritten neu numeriert werden : "_cp, {"RENUM", "renum"},
                   "RENUM")),
      Ask(Question(" Sie wollen BASIC verlassen und zu DOS zurückkehren : "_cp, {"SYSTEM", "system"}, "SYSTEM")),
      Empty(9),
      SwitchTo(kText),
      Pause(31),
  };
}

}  // namespace

LessonBuilder Lesson() {
  return LessonBuilder(1)
      .EmptyRowsAfterTitle(1)
      .Pages({DirectAndProgramMode(), ListCommand(), RunAndNew(), DeleteCommand(), RenumCommand(), SaveCommand(),
              ContCommand(), KeyCommand(), FreAndSystem(), PracticePage(), SummaryPage()})
      .TestPrompt(14)
      .TestPages({FirstTestPage(), SecondTestPage()});
}

}  // namespace tavolin::lessons
