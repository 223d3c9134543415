// Lesson 7: the BASIC statements for files and directories. KILL, NAME,
// SHELL, MKDIR, CHDIR and RMDIR are only shown and asked in the test; the
// one statement carried out is FILES, which lists the current directory
// after a key press. The lesson never deletes, renames or creates anything:
// the test answers are compared, never run.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {

// The test prompt of this lesson begins in lower case.
constexpr std::string_view kTestPromptLowerCase = "drücken Sie -ENTER- für einen abschließenden Test"_cp;

// The praise lines of the first three questions and of the last.
constexpr SuccessLineForm kPraise{24, "   R I C H T I G   ", 0};
constexpr SuccessLineForm kLastPraise{25, "   R I C H T I G   ", 0};

// FILES: the example program's line 10, run after a key has been pressed.
void ListCurrentDirectory(Course& course) {
  // The key is taken and not shown, so it cannot reach the pause that
  // follows.
  InkeyWait(course.console);
  Files(course.console);
}

Page Screen1() {
  return {
      Prose(kText,
            {" BASIC bietet auch Befehle für die Verwaltung von Dateien, mit denen man"_cp,
             " Dateien z.B. umbenennen, löschen oder ausführen kann. Der erste Befehl"_cp,
             " heißt KILL. Mit ihm werden Dateien gelöscht, sowohl im Direktmodus als auch"_cp,
             " aus einem Programm heraus. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 KILL "_cp, Q, "test.bas"_cp, Q)),
               Labels({At(14, "Name der zu löschenden Datei"_cp)})}),
      Empty(kText),
      Prose(kText, {" Anstelle des Dateinamens darf auch eine String-Variable stehen :"_cp}),
      Empty(kListing),
      Listing({Line(Cat(" 10 datei$="_cp, Q, "readme.txt"_cp, Q)),
               Line(" 20 KILL datei$"_cp)}),
      Empty(kListing),
      Prose(kText, {" Achtung : KILL erlaubt nicht die von DOS bekannten Platzhalter (*.*) !"_cp}),
      Empty(kText, 4),
      Pause(34),
  };
}

Page Screen2() {
  return {
      Empty(kText),
      Prose(kText, {" Mit dem Befehl NAME erhält eine Datei einen neuen Namen :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 NAME "_cp, Q, "test.bas"_cp, Q, " TO "_cp, Q, "versuch.bas"_cp, Q)),
               Labels({At(30, "Neuer Dateiname"_cp),
                       At(15, "Name der umzubenennenden Datei ( alter Dateiname )"_cp)})}),
      Empty(kText),
      Prose(kText,
            {Cat(" Gibt es den neuen Dateinamen schon, so bricht NAME mit der Fehlermeldung"_cp),
             Cat(" "_cp, Q, "File already exists"_cp, Q,
                 " ab. Auch bei NAME dürfen anstelle der Dateinamen"_cp),
             Cat(" String-Variablen stehen."_cp)}),
      Empty(kText),
      Prose(kText,
            {" Mit SHELL lassen sich Programme außerhalb von BASIC ausführen, z.B. Dateien"_cp,
             " mit der Endung .exe, .com oder .bat. Ist das aufgerufene Programm beendet,"_cp,
             " so setzt BASIC das eigene Programm von selbst fort. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(Cat(" 10 SHELL "_cp, Q, "tavolin"_cp, Q)),
               Labels({At(16, "Dateiname des aufzurufenden Programmes"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" Auch SHELL akzeptiert einen String als Dateinamen. Damit Programme ausge-"_cp,
             " führt werden können, muß die Datei COMMAND.COM vorhanden sein."_cp}),
      Empty(kText),
      Pause(37),
  };
}

Page Screen3() {
  return {
      Empty(kText),
      Row(kListing, " FILES"_cp),
      Prose(kText,
            {" FILES zeigt die Namen aller Einträge eines Verzeichnisses auf dem Bild-"_cp,
             " schirm an, also die Dateien und die Unterverzeichnisse :"_cp}),
      Empty(kListing),
      Listing({Line(Cat(" FILES "_cp, Q, "C:\\TAVOLIN"_cp, Q)),
               Labels({At(15, "Pfad-Name"_cp),
                       At(10, "Laufwerk"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" FILES funktioniert im Direktmodus und im Programm. An Laufwerk und Pfad"_cp,
             " dürfen noch ein Dateiname oder eine Maske (z.B. *.bas) angehängt werden."_cp}),
      Empty(kText),
      Listing({Line(" 10 FILES"_cp)}),
      Empty(kText),
      Prose(kText, {" FILES allein listet alle Dateien des aktuellen Verzeichnisses wie folgt auf :"_cp}),
      Empty(kText),
      Demo(ListCurrentDirectory),
      Empty(kText),
      Pause(33),
  };
}

Page Screen4() {
  // One program of three lines, each shown with its note.
  const auto command = [](std::string_view line, std::string_view statement, ProgramPart part) {
    return Listing({Line(Cat(line, statement, Q, "C:\\BASIC\\TAVOLIN"_cp, Q))}, part);
  };
  return {
      Empty(kText),
      Prose(kText,
            {" Zum Schluß folgen noch drei Befehle, mit denen man ein Verzeichnis anlegen,"_cp,
             " wechseln und wieder löschen kann :"_cp}),
      Empty(kText),
      command(" 10 "_cp, "MKDIR "_cp, ProgramPart::Begins),
      Empty(kListing),
      Row(kText, " zum Anlegen eines Verzeichnisses"_cp),
      Empty(kText),
      command(" 20 "_cp, "CHDIR "_cp, ProgramPart::Continues),
      Empty(kListing),
      Row(kText, " zum Wechseln des Verzeichnisses"_cp),
      Empty(kText),
      command(" 30 "_cp, "RMDIR "_cp, ProgramPart::Continues),
      Empty(kListing),
      Row(kText, " zum Löschen eines Verzeichnisses"_cp),
      Empty(kText),
      Prose(kText,
            {" Diese drei Befehle funktionieren im Direktmodus und aus einem Programm her-"_cp,
             " aus. Die unter MS-DOS erlaubten Kurzformen MD, CD und RD sind in BASIC"_cp,
             " jedoch nicht erlaubt."_cp}),
      Empty(kText, 4),
  };
}

// A command word, a name in quotation marks: the answers that hold quotes.
std::string Quoted(std::string_view command, std::string_view name) { return Cat(command, Q, name, Q); }

Page TestPage() {
  // The last question has its feedback right below the answer.
  Exercise mkdir = TestExercise(
      {" Sie wollen auf Laufwerk C: das Verzeichnis <TAVOLIN> erstellen :"_cp}, " ",
      {Quoted("MKDIR ", "C:\\TAVOLIN"), Quoted("mkdir ", "C:\\TAVOLIN"), Quoted("MKDIR ", "c:\\tavolin")},
      kLastPraise, Quoted(" Leider nicht richtig ! Korrekt ist :  MKDIR ", "C:\\TAVOLIN"));
  mkdir.blank_before_feedback = BlankRow::Omit;
  return {
      Ask(TestExercise({}, " Befehl um alle Dateien des aktuelles Verzeichnisses aufzulisten : "_cp,
                       {"FILES", "files"}, kPraise, " Leider Falsch ! Richtig ist :  FILES"_cp)),
      Ask(TestExercise({}, " Sie wollen die Datei <tavolin> ausführen : "_cp,
                       {Quoted("SHELL ", "tavolin"), Quoted("shell ", "tavolin"), Quoted("SHELL ", "TAVOLIN")},
                       kPraise, Quoted(" Leider Falsch ! Richtig ist :  SHELL ", "tavolin"))),
      Ask(TestExercise({}, " Sie wollen die Datei <info.txt> löschen : "_cp,
                       {Quoted("KILL ", "info.txt"), Quoted("KILL ", "INFO.TXT"), Quoted("kill ", "info.txt"),
                        Quoted("kill ", "INFO.TXT")},
                       kPraise, Quoted(" Leider Falsch ! Richtig ist :  KILL ", "info.txt"))),
      Ask(std::move(mkdir)),
      Empty(3),
      SwitchTo(kText),
      Pause(30),
  };
}

}  // namespace

LessonBuilder Lesson() {
  return LessonBuilder(7)
      .EmptyRowsAfterTitle(1)
      .Pages({Screen1(), Screen2(), Screen3(), Screen4()})
      .TestPrompt(15, kTestPromptLowerCase)
      .TestTitle(" *                                     Test                                  *")
      .TestPages({TestPage()});
}

}  // namespace tavolin::lessons
