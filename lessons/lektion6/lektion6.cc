// Lesson 6: graphics on the EGA screen. The coordinate system, the graphics
// modes and the statements SCREEN, PALETTE, LINE, PSET, PRESET, CIRCLE,
// PAINT and the relative coordinates of STEP are explained on text pages;
// three pages are real graphics: the lesson switches to mode 9 (640 x 350,
// 16 colours), prints the caption and the example's listing on the
// graphics page, carries out the example's drawing statements and switches
// back to the text screen. The last one draws circles until a key is
// pressed and leads straight to the test.
#include <chrono>
#include <string>
#include <string_view>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/graphics_screen.h"
#include "runtime/text.h"

namespace tavolin::lessons {
namespace {


// The praise lines of the test: the first stands one column further right.
constexpr SuccessLineForm kFirstPraise{30, "    R I C H T I G    ", 0};
constexpr SuccessLineForm kPraise{29, "    R I C H T I G    ", 0};

Page Screen1Coordinates() {
  return {
      Prose(kText,
            {" Die Grafik ist ein sehr umfangreiches Thema, das in diesem Kurs nicht voll-"_cp,
             " ständig behandelt werden kann. Diese Lektion setzt mindestens eine EGA-Karte"_cp,
             " und einen EGA-Monitor voraus. Für den fortgeschrittenen Programmierer ist"_cp,
             " die Grafik unentbehrlich, wenn er bessere Programme schreiben will, vor"_cp,
             " allem Spiele. Ein EGA-Monitor kann höchstens 640*350 Punkte darstellen. Es"_cp,
             " gibt auch andere Auflösungen, die Sie auf der nächsten Seite kennenlernen."_cp,
             " Die einzelnen Punkte werden bei der Grafik nicht wie beim Text über Zeile"_cp,
             " und Spalte angesprochen, sondern über ihre Koordinaten ( x, y ). Der Punkt"_cp,
             " 0,0 liegt in der linken oberen Ecke des Bildschirms :"_cp}),
      Empty(kText),
      Row(kText, "      ┌───────────────────────────────────────┐"_cp),
      Row(kText, "      │    0                                  │"_cp),
      Row(kText, "      │    │                                  │"_cp),
      Row(kText, "      │  Y-Achse                              │"_cp),
      Row(kText, "      │    │                                  │"_cp),
      Row(kText, "      │0───┼──────────── X-Achse ──────── 640 │"_cp),
      Row(kText, "      │   350                                 │"_cp),
      Row(kText, "      └───────────────────────────────────────┘"_cp),
      Empty(kText),
      Pause(34),
  };
}

Page Screen2Modes() {
  return {
      Prose(kText,
            {" Ein EGA-Bildschirm kann in 5 verschiedenen Grafikmodi betrieben werden, die"_cp,
             " sich in der Zahl der Punkte und der Farben unterscheiden :"_cp}),
      Empty(kText),
      Row(kText, " 320*200 Punkte in 4 Farben oder Schwarz-Weiß ( CGA/EGA )"_cp),
      Row(kText, " 640*200 Punkte in Schwarz-Weiß ( CGA/EGA )"_cp),
      Row(kText, " 320*200 Punkte in 16 Farben ( EGA )"_cp),
      Row(kText, " 640*200 Punkte in 16 Farben ( EGA )"_cp),
      Row(kText, " 640*350 Punkte in 16 Farben ( EGA )"_cp),
      Empty(kText),
      Prose(kText,
            {" Die VGA-Grafik wird von GW-BASIC nicht unterstützt. Wer eine VGA-Karte"_cp,
             " besitzt, kann aber trotzdem alle EGA-Grafikmodi benutzen, denn jede"_cp,
             " VGA-Karte ist abwärtskompatibel zur EGA-Karte."_cp}),
      Empty(kText),
      Row(kListing, " SCREEN"_cp),
      Prose(kText,
            {" Bevor Sie etwas zeichnen können, muß BASIC wissen, welche Auflösung Sie"_cp,
             " benötigen. Das teilen Sie ihm mit dem SCREEN-Befehl mit :"_cp}),
      Empty(kText),
      Listing({Line(" 10 SCREEN 9"_cp),
               Labels({At(12, "Grafikmodus"_cp)}, LabelStems::None)}),
      Empty(kText),
      Prose(kText,
            {" Welche Grafikmodi Sie mit SCREEN einstellen können, zeigt Ihnen die nächste"_cp,
             " Seite. SCREEN kennt noch weitere Parameter; sie werden in diesem Kurs aber"_cp,
             " nicht behandelt."_cp}),
      Pause(36),
  };
}

Page Screen3Palette() {
  return {
      Row(kText, " Die verwendbaren Grafikmodi für den Screen-Befehl :"_cp),
      Empty(kText),
      Row(kText, "  0   Textmodus"_cp),
      Row(kText, "  1   320*200 Punkte,  4 Farben"_cp),
      Row(kText, "  2   640*200 Punkte, Schwarz-Weiß"_cp),
      Row(kText, "  7   320*200 Punkte, 16 Farben"_cp),
      Row(kText, "  8   640*200 Punkte, 16 Farben"_cp),
      Row(kText, "  9   640*350 Punkte, 16 Farben"_cp),
      Row(kText, " 10   640*350 Punkte, Monochrom"_cp),
      Empty(kText),
      Row(kListing, " PALETTE"_cp),
      Prose(kText,
            {" Eine EGA-Karte kann zwar nur 16 Farben gleichzeitig darstellen, diese 16"_cp,
             " Farben lassen sich aber aus 64 Farben auswählen. Mit PALETTE wird jeder"_cp,
             " Zahl von 0 bis 15 eine der 64 Farben zugewiesen :"_cp}),
      Empty(kText),
      Listing({Line(" 10 PALETTE 1,45"_cp),
               Labels({At(16, "eine der 64 zuzuweisenden Farben ( Wert von 0 bis 63 )"_cp),
                       At(13, "Zahl, der eine der 64 Farben zugewiesen wird ( Wert von 0 - 15 )"_cp)})}),
      Empty(kText),
      Prose(kText,
            {" Die folgenden Grafikbefehle erwarten als Zeichenfarbe immer die Zahl (0-15),"_cp,
             " der vorher mit PALETTE eine der 64 Farben zugewiesen wurde."_cp}),
      Empty(kText),
      Pause(34),
  };
}

Page Screen4Line() {
  return {
      Empty(kText),
      Prose(kText,
            {" Keine Sorge, wenn Ihnen der PALETTE-Befehl noch verwirrend vorkommt: das"_cp,
             " geht am Anfang jedem so. Spätestens beim ersten Zeichenbefehl wird Ihnen"_cp,
             " klar werden, wie die Farben und ihre Zahlen zusammenhängen. Fangen wir"_cp,
             " also mit dem Zeichnen an."_cp}),
      Empty(kText),
      Row(kListing, " LINE"_cp),
      Prose(kText, {" Mit dem LINE-Befehl werden Linien gezeichnet. Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 10 SCREEN 9"_cp),
               Line(" 20 LINE (100,100) - (300,300),1"_cp),
               Labels({At(32, {"Die Zeichenfarbe in der die Linie gezeichnet"_cp,
                               "wird. Der Wert der Zeichenfarbe ( O - 15 )"_cp,
                               "kann vorher mit dem PALETTE-Befehl zugewiesen"_cp,
                               "werden."_cp}),
                       At(27, {"( x, y ) Koordinaten; bis dahin soll die Linie"_cp, "gezeichnet werden."_cp}),
                       At(15, "( x, y ) Koordinaten; von dort aus wird die Linie gezeichnet."_cp)})}),
      Empty(kText, 3),
      Pause(36),
  };
}

Page Screen6PsetPreset() {
  return {
      Empty(kText),
      Row(kListing, " PSET"_cp),
      Row(kText, " Um einzelne Punkte zu zeichnen, benutzen wir den PSET-Befehl."_cp),
      Empty(kText),
      Listing({Line(" 10 PALETTE 1,45"_cp),
               Line(" 20 PSET (100,100),1"_cp),
               Labels({At(20, "Zeichenfarbe ( mit PALETTE definiert )"_cp),
                       At(15, "Koordinaten"_cp)})}),
      Empty(kText),
      Row(kListing, " PRESET"_cp),
      Row(kText, " Zum Löschen einzelner Punkte können wir den PRESET-Befehl einsetzen."_cp),
      Empty(kText),
      Empty(kListing),
      Listing({Line(" 30 PRESET (100,100)"_cp)}, ProgramPart::Continues),
      Empty(kListing),
      Prose(kText, {" Mit dieser Zeile wird der Punkt auf den Koordinaten 100,100 mit der"_cp,
                    Cat(" aktuellen Hintergrundfarbe "_cp, Q, " überzeichnet "_cp, Q)}),
      Prose(kText,
            {" Ein Beispielprogramm, in dem beide Befehle vorkommen, folgt zwei Seiten"_cp,
             " weiter."_cp}),
      Empty(kText, 2),
      Pause(31),
  };
}

Page Screen7CirclePaint() {
  return {
      Row(kListing, " CIRCLE"_cp),
      Prose(kText,
            {" Mit dem CIRCLE-Befehl lassen sich Kreise und Ellipsen zeichnen; Ellipsen"_cp,
             " werden in diesem Kurs aber nicht behandelt. CIRCLE erwartet als Parameter"_cp,
             " die Koordinaten des Mittelpunktes, den Radius und die Zeichenfarbe, in der"_cp,
             " der Kreis gezeichnet werden soll :"_cp}),
      Empty(kText),
      Listing({Line(" 10 PALETTE 1,45"_cp),
               Line(" 20 CIRCLE (320,175),50,1"_cp),
               Labels({At(25, "Zeichenfarbe ( mit PALETTE definiert )"_cp),
                       At(23, "Radius in Bildschirmpunkten"_cp),
                       At(17, "Koordinaten"_cp)})}),
      Row(kListing, " PAINT"_cp),
      Prose(kText,
            {" Mit PAINT lassen sich begrenzte Flächen, wie z.B. Kreise, mit Farben und"_cp,
             " Mustern ausmalen. Die Muster werden in diesem Kurs nicht behandelt."_cp,
             " Beispiel :"_cp}),
      Empty(kText),
      Listing({Line(" 20 CIRCLE (320,175),100,1"_cp),
               Line(" 30 PAINT (320,175),3,1"_cp),
               Labels({At(23, "Randfarbe des auszumalen Bereiches"_cp),
                       At(21, "Ausmalfarbe ( 0-15 )"_cp),
                       At(16, "Koordinaten innerhalb des auszumalenden Bereiches"_cp)}, LabelStems::None)},
              ProgramPart::Continues),
      Empty(kText),
      Pause(35),
  };
}

// The program of screen 9, which screen 10 runs.
ListingRows DriftingCirclesProgram() {
  return {Line(" 10 SCREEN 9"_cp), Line(" 20 PALETTE 1,46"_cp), Line(" 30 CIRCLE (2,2),350,1"_cp),
          Line(" 40 CIRCLE STEP (2,2),350,1"_cp),
          // The row as the listing has always printed it: two pieces,
          // nothing between them.
          Line(Cat(" 50 x$=INKEY$ : IF x$=<>"_cp, " then end"_cp)), Line(" 60 goto 40"_cp)};
}

Page Screen9Step() {
  return {
      Empty(kText),
      Prose(kText,
            {" Die Grafik ist noch viel umfangreicher, als es hier gezeigt werden konnte."_cp,
             " Für den Anfang reichen die gelernten Befehle aber aus. Wer mehr wissen"_cp,
             " will, findet weitere Bücher in den Literaturhinweisen des Hauptmenüs."_cp,
             " Einige Befehle wurden hier auch nicht mit allen Parametern erklärt."_cp,
             " Zum Schluß noch ein wichtiger Parameter, der sich mit fast allen Grafik-"_cp,
             " befehlen verwenden läßt : STEP. Mit STEP gibt man statt der absoluten"_cp,
             " Koordinaten solche an, die relativ zur letzten Position sind, also zu dem"_cp,
             " Punkt, an dem der letzte Grafikbefehl geendet hat. Hier einige Beispiele"_cp,
             " dafür :"_cp}),
      Empty(kText),
      Listing({Line(" 10 CIRCLE STEP (10,20),50,1"_cp),
               Line(" 20 PSET STEP (1,1),1"_cp),
               Line(" 30 PAINT STEP (10,10),3,1"_cp)}),
      Empty(kListing),
      Row(kText, " Hier ein einfaches Programm mit erstaunlicher Wirkung :"_cp),
      Empty(kText),
      Listing(DriftingCirclesProgram()),
      SwitchTo(kText),
      Pause(35),
  };
}

// --- the graphics pages ---------------------------------------------------------
// A graphics page: the previous pause has cleared the text screen; SCREEN 9
// clears the page, homes the cursor and resets palette and colours, so
// every text on it is white on black. The pause does not clear a graphics
// page; SCREEN 0 leaves it, and the next text page is cleared white.

// The lesson's graphics screen: like BASIC's, one for the whole program, so
// the last point and the mode carry from one statement to the next.
GraphicsScreen& Graphics(Course& course) {
  static GraphicsScreen graphics(course.console);
  return graphics;
}

void EnterMode9(Course& course) { Graphics(course).Screen(9); }

// SCREEN 0, then the white page of the next text screen.
void LeaveMode9(Course& course) {
  Graphics(course).Screen(0);
  SetRole(course.console, kText);
  course.console.Cls();
}

Item GraphicsPagePause(int blanks) {
  return Pause(blanks, kContinuePrompt, QuestionMark::None, AfterPause::Keep);
}

// 20 PALETTE 5,25 : 30 LINE (150,150) - (250,250),5
void DrawBlueLine(Course& course) {
  GraphicsScreen& graphics = Graphics(course);
  graphics.Palette(5, 25);
  graphics.Line(Point{150, 150}, Point{250, 250}, 5);
}

// 20 PALETTE 1,45 : 30 PSET (100,200),1 : 40 CIRCLE (320,175),75,1 :
// 50 PAINT (320,175),3,1
void DrawPointCircleAndFill(Course& course) {
  GraphicsScreen& graphics = Graphics(course);
  graphics.Palette(1, 45);
  graphics.Pset(Point{100, 200}, 1);
  graphics.Circle(Point{320, 175}, 75, 1);
  graphics.Paint(Point{320, 175}, 3, 1);
}

// The pace of the drifting circles: on the PC a circle of radius 350 took
// GW-BASIC a good part of a frame, so the fan swept visibly across the page.
// Drawn at full speed it would stand complete at once and the loop would
// keep a core busy for as long as the user waits.
constexpr std::chrono::milliseconds kCirclePace{25};

// The program of screen 9, drawn with the offset (2,4): circles of radius
// 350, each centred 2 pixels right of and 4 below the one before, until a
// key is pressed. The key is taken; SCREEN 0 follows at once, and the test
// page clears the screen.
void DriftingCircles(Course& course) {
  GraphicsScreen& graphics = Graphics(course);
  graphics.Palette(1, 46);
  graphics.Circle(Point{2, 4}, 350, 1);
  for (;;) {
    graphics.Circle(Step(2, 4), 350, 1);
    if (!course.console.Inkey().empty()) break;
    course.console.Delay(kCirclePace);
  }
  graphics.Screen(0);
}

Page Screen5LineDemo() {
  return {
      Empty(),
      Demo(EnterMode9),
      Row(" Dies ist der Grafikmodus  640*350 Punkte bei 16 Farben."_cp),
      Empty(),
      Row(" Das folgende Beispielprogramm zeichnet die unten sichtbare Linie in blau :"_cp),
      Empty(),
      PlainListing({Line(" 10 SCREEN 9"_cp), Line(" 20 PALETTE 5,25"_cp), Line(" 30 LINE (150,150) - (250,250),5"_cp)}),
      Empty(),
      Demo(DrawBlueLine),
      Empty(2),
      Row(" Startpunkt ─────>"_cp),
      Row(" (150,150)"_cp),
      Empty(6),
      Row("                                <──── Endpunkt"_cp),
      Row("                                     (250,250)"_cp),
      Empty(2),
      GraphicsPagePause(31),
      Demo(LeaveMode9),
  };
}

Page Screen8PointCircleFill() {
  return {
      Demo(EnterMode9),
      Empty(),
      Row(" Programmbeispiel :"_cp),
      Empty(),
      PlainListing({Line(" 10 SCREEN 9"_cp), Line(" 20 PALETTE 1,45"_cp), Line(" 30 PSET (100,200),1"_cp),
                    Line(" 40 CIRCLE (320,175),75,1"_cp), Line(" 50 PAINT (320,175),3,1"_cp)}),
      Demo(DrawPointCircleAndFill),
      Empty(6),
      Row("         ┌─>"_cp),
      Row("         │"_cp),
      Row("  Punkt (100,200)"_cp),
      Empty(6),
      GraphicsPagePause(36),
      Demo(LeaveMode9),
  };
}

Page Screen10DriftingCircles() {
  return {
      RunsProgram(DriftingCirclesProgram()),
      Demo(EnterMode9),
      Row("                                                          Wenn Sie eine Taste "_cp),
      Row("                                                          drücken gehts weiter"_cp),
      Demo(DriftingCircles),
  };
}

Page TestPage() {
  return {
      Ask(TestExercise({}, " Sie wollen den Bildschirm in den Modus 640*350 (16 Farben) setzen: "_cp,
                       {"SCREEN 9", "screen 9"}, kFirstPraise, " Leider Falsch !  Richtig ist :  SCREEN 9"_cp)),
      Ask(TestExercise({" Sie wollen einen Punkt auf den Koordinaten 200,100 mit der Zei-"_cp},
                       " chenfarbe 1 zeichnen : "_cp, {"PSET (200,100),1", "pset (200,100),1"}, kPraise,
                       " Leider Falsch !  Richtig ist :  PSET (200,100),1"_cp)),
      Ask(TestExercise({" Sie wollen eine Linie mit der Zeichenfarbe 1 von den Koordinaten 10,10 zu den"_cp},
                       " Koordinaten 150,150 Zeichnen: "_cp,
                       {"LINE (10,10)-(150,150),1", "LINE (10,10) - (150,150),1", "line (10,10)-(150,150),1",
                        "line (10,10) - (150,150),1"},
                       kPraise, " Leider nicht korrekt ! Richtig ist :  LINE (10,10)-(150,150),1"_cp)),
      Ask(TestExercise({" Sie wollen einen Kreis mit den Koordinaten des Mittelpunktes 300,175 zeich-"_cp},
                       " nen. Radius = 50 Punkte ; Zeichenfarbe=1 : "_cp,
                       {"CIRCLE (300,175),50,1", "circle (300,175),50,1"}, kPraise,
                       " Falsch !!! Richtig ist :  CIRCLE (300,175),50,1"_cp)),
      SwitchTo(kText),
      Pause(31),
  };
}

}  // namespace

// The test page follows the last demonstration directly, without a prompt
// that announces it.
LessonBuilder Lesson() {
  return LessonBuilder(6)
      .EmptyRowsAfterTitle(1)
      .Pages({Screen1Coordinates(), Screen2Modes(), Screen3Palette(), Screen4Line(), Screen5LineDemo(),
              Screen6PsetPreset(), Screen7CirclePaint(), Screen8PointCircleFill(), Screen9Step(),
              Screen10DriftingCircles()})
      .TestPages({TestPage()});
}

}  // namespace tavolin::lessons
