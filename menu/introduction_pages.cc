// The introduction, reached with "e"/"E" from the main menu: the page
// "E I N F Ü H R U N G" (how the course is built and what its colours mean)
// and the page "GRUNDLAGEN" (what BASIC is, numbered program lines), each
// closed by a pause for Enter whose number is discarded.
#include "menu/main_menu.h"
#include "menu/page_rows.h"

namespace tavolin::menu {
namespace {

constexpr std::string_view kIntroductionTitle =
    " *                           E I N F Ü H R U N G                            * "_cp;
constexpr int kIntroductionStars = 76;

// Rows 4 to 21, below the title box; the pause follows on row 22.
constexpr PageRow kIntroductionRows[] = {
    {},
    {},
    {},
    {" Der Kurs ist in acht Lektionen aufgeteilt, von denen sich jede einem bestimm-"_cp},
    {" ten Thema widmet. Am Ende jeder Lektion steht ein Test, mit dem Sie das Ge-"_cp},
    {" lernte überprüfen können. Jeder Befehl wird ausführlich erklärt und durch"_cp},
    {" Programmbeispiele ergänzt. Zur besseren Übersicht werden die Texte in ver-"_cp},
    {" schiedenen Farben dargestellt :"_cp},
    {},
    // The legend, each row in the colour it explains.
    {" schwarz-weiß für Erläuterungen und Beschreibungen"_cp},
    {" blau-weiß    für Befehle/Beispiele/Listings"_cp, TextRole::Listing},
    {" rot-weiß     für Übungen / Tests"_cp, TextRole::Test},
    {},
    {" Nach der letzten Lektion folgt eine Art Abschlußprüfung, in der Sie zeigen"_cp},
    {" können, was Sie über BASIC gelernt haben. Wer diese Prüfung besteht, kann"_cp},
    {" sich ein BASIC-Einsteiger-Zertifikat ausdrucken lassen."_cp},
    {},
    {},
};
// The pauses of the two pages have their own wording; the first ends in a
// blank.
constexpr std::string_view kIntroductionPause = "Weiter mit - ENTER - ";
constexpr int kIntroductionPauseBlanks = 25;

// Rows 1 to 23; the pause follows on row 24.
constexpr PageRow kBasicsRows[] = {
    {},
    {"                              GRUNDLAGEN"_cp},
    {},
    {" BASIC ist eine Interpreter-Sprache, das heißt, ein Programm wird Zeile für"_cp},
    {" Zeile abgearbeitet. Die Vorteile von BASIC liegen darin, daß es leicht zu"_cp},
    {" erlernen und sehr weit verbreitet ist. BASIC gehört zu den Einsteiger-"_cp},
    {" sprachen und ist jedem Hobby-Programmierer zu empfehlen. Dieser Kurs bezieht"_cp},
    {" sich auf GW-BASIC, doch sollten auch andere BASIC-Dialekte die gezeigten Be-"_cp},
    {" fehle und Funktionen verarbeiten können. Wer mit Interesse Lektion für Lek-"_cp},
    {" tion gelesen hat, dem sei empfohlen, mit weiterer Literatur fortzufahren."_cp},
    {" Einige empfehlenswerte Bücher finden Sie im Hauptmenü unter dem Punkt IN-"_cp},
    {" FORMATIONEN. Da BASIC keine strukturierte Programmierung verlangt, wird es"_cp},
    {" oft im sogenannten \"SPAGHETTI CODE\" geschrieben, einem unordentlichen, un-"_cp},
    {" strukturierten Programmierstil."_cp},
    {},
    {" Wie in vielen anderen Programmiersprachen wird auch in BASIC in Programm-"_cp},
    {" zeilen geschrieben, doch beginnt hier jede Programmzeile mit einer Zeilen-"_cp},
    {" nummer. Meist werden die Zeilennummern in Zehnerschritten vergeben, damit"_cp},
    {" später weitere Zeilen dazwischen eingefügt werden können. Beispiel :"_cp},
    {},
    // The example lines stand in red, as exercises do.
    {"              10 ..."_cp, TextRole::Test},
    {"              20 ..."_cp, TextRole::Test},
    {},
};
constexpr std::string_view kBasicsPause = "Weiter mit - ENTER -";
constexpr int kBasicsPauseBlanks = 29;

}  // namespace

void IntroductionPages(Course& course) {
  TextConsole& con = course.console;
  con.Cls();
  TitleBox(con, kIntroductionTitle, kIntroductionStars);
  PrintRows(con, kIntroductionRows);
  PagePause(con, kIntroductionPauseBlanks, kIntroductionPause);

  PrintRows(con, kBasicsRows);
  // On row 24: the pause's line end scrolls the window once before the main
  // menu clears it.
  PagePause(con, kBasicsPauseBlanks, kBasicsPause, QuestionMark::None, AfterPause::Keep);
}

}  // namespace tavolin::menu
