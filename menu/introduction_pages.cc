// The introduction, reached with "e"/"E" from the main menu: the page
// "E I N F Ü H R U N G" (how the course is built and what its colours mean)
// and the page "GRUNDLAGEN" (what BASIC is, numbered program lines), each
// closed by a pause for Enter whose number is discarded.
#include "menu/main_menu.h"
#include "runtime/page.h"

namespace tavolin::menu {
namespace {

using namespace tavolin::pages;

constexpr std::string_view kIntroductionTitle =
    " *                           E I N F Ü H R U N G                            * "_cp;
constexpr int kIntroductionStars = 76;

// The title box, rows 4 to 21 below it, and the pause on row 22 in its own
// wording, which ends in a blank.
Page IntroductionPage() {
  return {
      Clear(),
      Title(kIntroductionTitle, kIntroductionStars),
      Empty(kText, 3),
      Prose(kText,
            {" Der Kurs ist in acht Lektionen aufgeteilt, von denen sich jede einem bestimm-"_cp,
             " ten Thema widmet. Am Ende jeder Lektion steht ein Test, mit dem Sie das Ge-"_cp,
             " lernte überprüfen können. Jeder Befehl wird ausführlich erklärt und durch"_cp,
             " Programmbeispiele ergänzt. Zur besseren Übersicht werden die Texte in ver-"_cp,
             " schiedenen Farben dargestellt :"_cp}),
      Empty(kText),
      // The legend, each row in the colour it explains.
      Row(kText, " schwarz-weiß für Erläuterungen und Beschreibungen"_cp),
      Row(kListing, " blau-weiß    für Befehle/Beispiele/Listings"_cp),
      Row(kTest, " rot-weiß     für Übungen / Tests"_cp),
      Empty(kText),
      Prose(kText,
            {" Nach der letzten Lektion folgt eine Art Abschlußprüfung, in der Sie zeigen"_cp,
             " können, was Sie über BASIC gelernt haben. Wer diese Prüfung besteht, kann"_cp,
             " sich ein BASIC-Einsteiger-Zertifikat ausdrucken lassen."_cp}),
      Empty(kText, 2),
      Pause(25, "Weiter mit - ENTER - "),
  };
}

// Rows 1 to 23 and the pause on row 24: its line end scrolls the window once
// before the main menu clears it.
Page BasicsPage() {
  return {
      Empty(kText),
      Row(kText, "                              GRUNDLAGEN"_cp),
      Empty(kText),
      Prose(kText,
            {" BASIC ist eine Interpreter-Sprache, das heißt, ein Programm wird Zeile für"_cp,
             " Zeile abgearbeitet. Die Vorteile von BASIC liegen darin, daß es leicht zu"_cp,
             " erlernen und sehr weit verbreitet ist. BASIC gehört zu den Einsteiger-"_cp,
             " sprachen und ist jedem Hobby-Programmierer zu empfehlen. Dieser Kurs bezieht"_cp,
             " sich auf GW-BASIC, doch sollten auch andere BASIC-Dialekte die gezeigten Be-"_cp,
             " fehle und Funktionen verarbeiten können. Wer mit Interesse Lektion für Lek-"_cp,
             " tion gelesen hat, dem sei empfohlen, mit weiterer Literatur fortzufahren."_cp,
             " Einige empfehlenswerte Bücher finden Sie im Hauptmenü unter dem Punkt IN-"_cp,
             " FORMATIONEN. Da BASIC keine strukturierte Programmierung verlangt, wird es"_cp,
             " oft im sogenannten \"SPAGHETTI CODE\" geschrieben, einem unordentlichen, un-"_cp,
             " strukturierten Programmierstil."_cp}),
      Empty(kText),
      Prose(kText,
            {" Wie in vielen anderen Programmiersprachen wird auch in BASIC in Programm-"_cp,
             " zeilen geschrieben, doch beginnt hier jede Programmzeile mit einer Zeilen-"_cp,
             " nummer. Meist werden die Zeilennummern in Zehnerschritten vergeben, damit"_cp,
             " später weitere Zeilen dazwischen eingefügt werden können. Beispiel :"_cp}),
      Empty(kText),
      // The example lines stand in red, as exercises do.
      Row(kTest, "              10 ..."_cp),
      Row(kTest, "              20 ..."_cp),
      Empty(kText),
      Pause(29, "Weiter mit - ENTER -", QuestionMark::None, AfterPause::Keep),
  };
}

}  // namespace

void IntroductionPages(Course& course) {
  PlayPage(course, IntroductionPage());
  PlayPage(course, BasicsPage());
}

}  // namespace tavolin::menu
