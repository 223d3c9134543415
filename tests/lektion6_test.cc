// Lesson 6 at the keyboard: its seven text screens, the three graphics
// screens read pixel by pixel from the machine's graphics page, the test of
// four exercises, and the closing box that hands over to lesson 7.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/page_pixels.h"
#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;
using testing::pixels::ExpectedPage;
using testing::pixels::ExpectPixels;
using testing::pixels::PageSnapshot;
using testing::pixels::PixelsIn;
using testing::pixels::Snapshot;

// Every text of a graphics page is white on black.
constexpr std::uint8_t kWhite = 15;

// The EGA palette after every switch of mode.
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
std::array<std::uint8_t, 16> DefaultPaletteWith(int attribute, std::uint8_t colour) {
  std::array<std::uint8_t, 16> palette = kDefaultPalette;
  palette[static_cast<std::size_t>(attribute)] = colour;
  return palette;
}

struct PageRow {
  int row;
  std::string text;
};

// A page of mode 9 with `rows` printed in white from column 1.
ExpectedPage Mode9Page(const std::vector<PageRow>& rows) {
  ExpectedPage page(640, 350, 14);
  for (const PageRow& row : rows) page.Text(row.row, 1, row.text, kWhite);
  return page;
}

const std::string kTitleRow = " *                              LEKTION 6 - Grafik                           *";

// The pauses of the screens before the drifting circles, in order: text
// screens 1 to 4, graphics screen 5, text screens 6 and 7, graphics screen 8
// and text screen 9.
constexpr int kPausesBeforeTheCircles = 9;

// From the start to screen `screen` (1 to 9), waiting at its pause.
void ToScreen(CourseRun& run, int screen) {
  ASSERT_TRUE(run.WaitForInput()) << run.Screen();
  for (int pause = 1; pause < screen; ++pause) Answer(run);
}

// To the drifting circles of screen 10, held at their first key poll.
void ToCircles(CourseRun& run) {
  ToScreen(run, kPausesBeforeTheCircles);
  Answer(run);
}

// To the first exercise of the test: a key ends the circles.
void ToTest(CourseRun& run) {
  ToCircles(run);
  run.Type(" ");
  ASSERT_TRUE(run.WaitForInput()) << run.Screen();
}

const std::vector<Page>& TextScreensOneToFour() {
  static const std::vector<Page> pages = {
      {.name = "1 coordinates",
       .exact = {{1, kStarRow},
                 {2, kTitleRow},
                 {3, kStarRow},
                 {15, "      ┌───────────────────────────────────────┐"},
                 {16, "      │    0                                  │"},
                 {17, "      │    │                                  │"},
                 {18, "      │  Y-Achse                              │"},
                 {19, "      │    │                                  │"},
                 {20, "      │0───┼──────────── X-Achse ──────── 640 │"},
                 {21, "      │   350                                 │"},
                 {22, "      └───────────────────────────────────────┘"},
                 {24, Pause(34)}},
       .prose = {{5, 9}},
       .cursor = AfterPause(24, 34)},
      {.name = "2 graphics modes, SCREEN",
       .exact = {{4, " 320*200 Punkte in 4 Farben oder Schwarz-Weiß ( CGA/EGA )"},
                 {5, " 640*200 Punkte in Schwarz-Weiß ( CGA/EGA )"},
                 {6, " 320*200 Punkte in 16 Farben ( EGA )"},
                 {7, " 640*200 Punkte in 16 Farben ( EGA )"},
                 {8, " 640*350 Punkte in 16 Farben ( EGA )"},
                 {14, " SCREEN", kListing},
                 {18, " 10 SCREEN 9", kListing},
                 {19, "           └ Grafikmodus"},
                 {24, Pause(36)}},
       .prose = {{1, 2}, {10, 3}, {15, 2}, {21, 3}},
       .cursor = AfterPause(24, 36)},
      {.name = "3 mode table, PALETTE",
       .exact = {{1, " Die verwendbaren Grafikmodi für den Screen-Befehl :"},
                 {3, "  0   Textmodus"},
                 {4, "  1   320*200 Punkte,  4 Farben"},
                 {5, "  2   640*200 Punkte, Schwarz-Weiß"},
                 {6, "  7   320*200 Punkte, 16 Farben"},
                 {7, "  8   640*200 Punkte, 16 Farben"},
                 {8, "  9   640*350 Punkte, 16 Farben"},
                 {9, " 10   640*350 Punkte, Monochrom"},
                 {11, " PALETTE", kListing},
                 {16, " 10 PALETTE 1,45", kListing},
                 {17, "            │  │"},
                 {18, "            │  └ eine der 64 zuzuweisenden Farben ( Wert von 0 bis 63 )"},
                 {19, "            └ Zahl, der eine der 64 Farben zugewiesen wird ( Wert von 0 - 15 )"},
                 {24, Pause(34)}},
       .prose = {{12, 3}, {21, 2}},
       .cursor = AfterPause(24, 34)},
      {.name = "4 LINE",
       .exact = {{7, " LINE", kListing},
                 {10, " 10 SCREEN 9", kListing},
                 {11, " 20 LINE (100,100) - (300,300),1", kListing},
                 {12, "              │           │    │"},
                 {13, "              │           │    └ Die Zeichenfarbe in der die Linie gezeichnet"},
                 {14, "              │           │      wird. Der Wert der Zeichenfarbe ( O - 15 )"},
                 {15, "              │           │      kann vorher mit dem PALETTE-Befehl zugewiesen"},
                 {16, "              │           │      werden."},
                 {17, "              │           └ ( x, y ) Koordinaten; bis dahin soll die Linie"},
                 {18, "              │             gezeichnet werden."},
                 {19, "              └ ( x, y ) Koordinaten; von dort aus wird die Linie gezeichnet."},
                 {23, Pause(36)}},
       .prose = {{2, 4}, {8, 1}},
       .cursor = AfterPause(23, 36)},
  };
  return pages;
}

const Page& TextScreen6() {
  static const Page page = {
      .name = "6 PSET and PRESET",
      .exact = {{2, " PSET", kListing},
                {3, " Um einzelne Punkte zu zeichnen, benutzen wir den PSET-Befehl."},
                {5, " 10 PALETTE 1,45", kListing},
                {6, " 20 PSET (100,100),1", kListing},
                {7, "              │    │"},
                {8, "              │    └ Zeichenfarbe ( mit PALETTE definiert )"},
                {9, "              └ Koordinaten"},
                {11, " PRESET", kListing},
                {12, " Zum Löschen einzelner Punkte können wir den PRESET-Befehl einsetzen."},
                {15, " 30 PRESET (100,100)", kListing},
                {18, " aktuellen Hintergrundfarbe \" überzeichnet \""},
                {23, Pause(31)}},
      .prose = {{17, 1}, {19, 2}},
      .cursor = AfterPause(23, 31)};
  return page;
}

const Page& TextScreen7() {
  static const Page page = {
      .name = "7 CIRCLE and PAINT",
      .exact = {{1, " CIRCLE", kListing},
                {7, " 10 PALETTE 1,45", kListing},
                {8, " 20 CIRCLE (320,175),50,1", kListing},
                {9, "                │     │ │"},
                {10, "                │     │ └ Zeichenfarbe ( mit PALETTE definiert )"},
                {11, "                │     └ Radius in Bildschirmpunkten"},
                {12, "                └ Koordinaten"},
                {13, " PAINT", kListing},
                {18, " 20 CIRCLE (320,175),100,1", kListing},
                {19, " 30 PAINT (320,175),3,1", kListing},
                {20, "               │    │ └ Randfarbe des auszumalen Bereiches"},
                {21, "               │    └ Ausmalfarbe ( 0-15 )"},
                {22, "               └ Koordinaten innerhalb des auszumalenden Bereiches"},
                {24, Pause(35)}},
      .prose = {{2, 4}, {14, 3}},
      .cursor = AfterPause(24, 35)};
  return page;
}

const Page& TextScreen9() {
  static const Page page = {
      .name = "9 STEP",
      .exact = {{12, " 10 CIRCLE STEP (10,20),50,1", kListing},
                {13, " 20 PSET STEP (1,1),1", kListing},
                {14, " 30 PAINT STEP (10,10),3,1", kListing},
                {16, " Hier ein einfaches Programm mit erstaunlicher Wirkung :"},
                {18, " 10 SCREEN 9", kListing},
                {19, " 20 PALETTE 1,46", kListing},
                {20, " 30 CIRCLE (2,2),350,1", kListing},
                {21, " 40 CIRCLE STEP (2,2),350,1", kListing},
                {22, " 50 x$=INKEY$ : IF x$=<> then end", kListing},
                {23, " 60 goto 40", kListing},
                {24, Pause(35)}},
      .prose = {{2, 9}},
      .cursor = AfterPause(24, 35)};
  return page;
}

TEST(Lektion6, TextScreensShowTheirRowsInTheirRoles) {
  CourseRun run("lektion6");
  ASSERT_TRUE(run.WaitForInput());
  for (const Page& page : TextScreensOneToFour()) {
    ExpectPage(run, page, {"lektion6"});
    Answer(run);
  }
  Answer(run);  // the pause of graphics screen 5
  ExpectPage(run, TextScreen6());
  // The word in quotation marks ends the PRESET explanation.
  EXPECT_TRUE(run.RowText(18).ends_with("\" überzeichnet \"")) << run.RowText(18);
  Answer(run);
  ExpectPage(run, TextScreen7());
  Answer(run);
  Answer(run);  // the pause of graphics screen 8
  ExpectPage(run, TextScreen9(), {"lektion6"});
}

// A pause takes any line, as Enter alone does.
TEST(Lektion6, APauseTakesAnyLine) {
  CourseRun run("lektion6");
  ASSERT_TRUE(run.WaitForInput());
  Answer(run, "abc");
  ExpectPage(run, TextScreensOneToFour()[1]);
}

// --- the graphics screens -----------------------------------------------------------

TEST(Lektion6, Screen5DrawsTheBlueLineBetweenItsArrows) {
  CourseRun run("lektion6");
  ToScreen(run, 5);
  const PageSnapshot shown = Snapshot(run);
  ASSERT_EQ(shown.mode, 9);
  EXPECT_EQ(shown.palette, DefaultPaletteWith(5, 25));
  ExpectedPage page = Mode9Page({
      {1, " Dies ist der Grafikmodus  640*350 Punkte bei 16 Farben."},
      {3, " Das folgende Beispielprogramm zeichnet die unten sichtbare Linie in blau :"},
      {5, " 10 SCREEN 9"},
      {6, " 20 PALETTE 5,25"},
      {7, " 30 LINE (150,150) - (250,250),5"},
      {11, " Startpunkt ─────>"},
      {12, " (150,150)"},
      {19, "                                <──── Endpunkt"},
      {20, "                                     (250,250)"},
      {23, Pause(31)},
  });
  // The diagonal, one pixel per step, both end points included.
  for (int i = 0; i <= 100; ++i) page.Pixel(150 + i, 150 + i, 5);
  ExpectPixels(shown, page);
  EXPECT_EQ(PixelsIn(shown, 5).size(), 101u);
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion6"});
  // Enter leaves the page for the white text screen of 80 columns.
  Answer(run);
  EXPECT_EQ(run.DisplayMode(), 0);
  ExpectPage(run, TextScreen6());
}

// The circle of radius 75 spans 75 pixels to either side of its centre and
// 55 up and down (the aspect 0.73 of mode 9); its outline in attribute 1
// shows colour 45, everything inside it is filled with attribute 3, and the
// point at (100,200) stands alone at the tip of the arrow.
TEST(Lektion6, Screen8DrawsThePointAndTheFilledCircle) {
  CourseRun run("lektion6");
  ToScreen(run, 8);
  const PageSnapshot shown = Snapshot(run);
  ASSERT_EQ(shown.mode, 9);
  EXPECT_EQ(shown.palette, DefaultPaletteWith(1, 45));

  constexpr int kLeft = 245, kRight = 395, kTop = 120, kBottom = 230;
  for (const auto& [x, y] : PixelsIn(shown, 3)) {
    ASSERT_TRUE(x > kLeft && x < kRight && y > kTop && y < kBottom) << "fill at (" << x << "," << y << ")";
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{kLeft, 175}, {kRight, 175}, {320, kTop}, {320, kBottom}}) {
    EXPECT_EQ(shown.At(x, y), 1) << "outline at (" << x << "," << y << ")";
  }
  EXPECT_EQ(shown.At(320, 175), 3);
  // Row by row: between the outermost outline pixels only outline and fill.
  ExpectedPage page = Mode9Page({
      {2, " Programmbeispiel :"},
      {4, " 10 SCREEN 9"},
      {5, " 20 PALETTE 1,45"},
      {6, " 30 PSET (100,200),1"},
      {7, " 40 CIRCLE (320,175),75,1"},
      {8, " 50 PAINT (320,175),3,1"},
      {15, "         ┌─>"},
      {16, "         │"},
      {17, "  Punkt (100,200)"},
      {24, Pause(36)},
  });
  page.Pixel(100, 200, 1);
  for (int y = kTop; y <= kBottom; ++y) {
    int first = -1, last = -1;
    for (int x = kLeft; x <= kRight; ++x) {
      if (shown.At(x, y) != 1) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << "no outline on pixel row " << y;
    for (int x = first; x <= last; ++x) {
      const std::uint8_t attribute = shown.At(x, y);
      ASSERT_TRUE(attribute == 1 || attribute == 3) << "(" << x << "," << y << ") inside the circle: " << int{attribute};
      page.Pixel(x, y, attribute);
    }
  }
  // Nothing else on the page: the disc, the point, the white text.
  ExpectPixels(shown, page);
  Answer(run);
  EXPECT_EQ(run.DisplayMode(), 0);
  ExpectPage(run, TextScreen9());
}

// The first circle is centred at (2,4), each further one 2 pixels right of
// and 4 below the one before; the rightmost point of each stands 350 pixels
// right of its centre, the lowest 256 below it (350 x 0.73, rounded).
TEST(Lektion6, Screen10DrawsDriftingCirclesUntilAKey) {
  CourseRun run("lektion6");
  ToCircles(run);
  PageSnapshot shown = Snapshot(run);
  ASSERT_EQ(shown.mode, 9);
  EXPECT_EQ(shown.palette, DefaultPaletteWith(1, 46));
  // The two text rows in columns 59 to 78, right of the arcs.
  ExpectPixels(shown, Mode9Page({{1, Blanks(58) + "Wenn Sie eine Taste "}, {2, Blanks(58) + "drücken gehts weiter"}}),
               {58 * 8, 0, 80 * 8 - 1, 2 * 14 - 1});
  // The circle before the loop and the first of the loop, then the poll.
  for (const int centre : {1, 2}) {
    EXPECT_EQ(shown.At(2 * centre + 350, 4 * centre), 1) << "circle " << centre;
    EXPECT_EQ(shown.At(2 * centre, 4 * centre + 256), 1) << "circle " << centre;
  }
  EXPECT_EQ(shown.At(6 + 350, 12), 0) << "no third circle before the poll";
  EXPECT_EQ(PixelsIn(shown, 3).size(), 0u);

  run.LetPoll();
  ASSERT_TRUE(run.WaitForInput());
  shown = Snapshot(run);
  EXPECT_EQ(shown.At(6 + 350, 12), 1) << "one more circle after a poll without a key";
  EXPECT_EQ(shown.At(8 + 350, 16), 0);

  // A key ends the loop at the poll it finds: straight on to the test, the
  // key taken.
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 0);
  EXPECT_EQ(run.Row(5), Padded(" Sie wollen den Bildschirm in den Modus 640*350 (16 Farben) setzen: ")) << run.Screen();
  EXPECT_EQ(run.Cursor(), std::make_pair(5, 69));
}

// Thousands of circles later the centres lie far below the page: the loop
// still draws (nothing is left to see) and still ends on the first key.
TEST(Lektion6, Screen10KeepsDrawingFarOffThePageAndStillEndsOnAKey) {
  CourseRun run("lektion6");
  ToCircles(run);
  run.LetPoll(20000);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 9);
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion6"});
  run.Press(Key::Up);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Cursor(), std::make_pair(5, 69)) << run.Screen();
}

// The Break key on a graphics page ends the lesson on the text screen.
TEST(Lektion6, TheBreakKeyOnAGraphicsPageLeavesTheTextScreen) {
  for (const int screen : {5, 8}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    CourseRun run("lektion6");
    ToScreen(run, screen);
    ASSERT_EQ(run.DisplayMode(), 9);
    run.Press(Key::Break);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.DisplayMode(), 0);
    EXPECT_EQ(run.Columns(), 80);
  }
}

// --- the test ---------------------------------------------------------------------

const std::string kPraise1 = Blanks(30) + "☻    R I C H T I G    ☻";
const std::string kPraise2To4 = Blanks(29) + "☻    R I C H T I G    ☻";
const std::array<std::string, 4> kCorrections = {
    " Leider Falsch !  Richtig ist :  SCREEN 9",
    " Leider Falsch !  Richtig ist :  PSET (200,100),1",
    " Leider nicht korrekt ! Richtig ist :  LINE (10,10)-(150,150),1",
    " Falsch !!! Richtig ist :  CIRCLE (300,175),50,1",
};

struct TestRun {
  std::array<std::string, 4> answers;
  std::array<bool, 4> right;
};

// The whole test page after four answers: the box, the questions with the
// answers typed after their prompts, each verdict, and the pause.
Page TestPageAfter(const TestRun& t) {
  const auto verdict = [&](int i) {
    if (!t.right[i]) return kCorrections[i];
    return i == 0 ? kPraise1 : kPraise2To4;
  };
  return {.name = "test",
          .cleared = kTest,
          .exact = {{1, kStarRow, kTest},
                    {2, " *                                       Test                                *", kTest},
                    {3, kStarRow, kTest},
                    {5, " Sie wollen den Bildschirm in den Modus 640*350 (16 Farben) setzen: " + t.answers[0], kTest},
                    {7, verdict(0), kTest},
                    {9, " Sie wollen einen Punkt auf den Koordinaten 200,100 mit der Zei-", kTest},
                    {10, " chenfarbe 1 zeichnen : " + t.answers[1], kTest},
                    {12, verdict(1), kTest},
                    {14, " Sie wollen eine Linie mit der Zeichenfarbe 1 von den Koordinaten 10,10 zu den", kTest},
                    {15, " Koordinaten 150,150 Zeichnen: " + t.answers[2], kTest},
                    {17, verdict(2), kTest},
                    {19, " Sie wollen einen Kreis mit den Koordinaten des Mittelpunktes 300,175 zeich-", kTest},
                    {20, " nen. Radius = 50 Punkte ; Zeichenfarbe=1 : " + t.answers[3], kTest},
                    {22, verdict(3), kTest},
                    {24, Pause(31)}},
          .cursor = AfterPause(24, 31)};
}

TEST(Lektion6, TestComparesEveryAnswerExactly) {
  const TestRun runs[] = {
      {{"SCREEN 9", "PSET (200,100),1", "LINE (10,10)-(150,150),1", "CIRCLE (300,175),50,1"},
       {true, true, true, true}},
      {{"screen 9", "pset (200,100),1", "LINE (10,10) - (150,150),1", "circle (300,175),50,1"},
       {true, true, true, true}},
      {{"SCREEN 9", "PSET (200,100),1", "line (10,10)-(150,150),1", "CIRCLE (300,175),50,1"},
       {true, true, true, true}},
      {{"SCREEN 9", "PSET (200,100),1", "line (10,10) - (150,150),1", "CIRCLE (300,175),50,1"},
       {true, true, true, true}},
      // Without the blank after LINE, with one blank only around the dash,
      // in mixed case, with blanks left out or added.
      {{"Screen 9", "PSET(200,100),1", "LINE(10,10)-(150,150),1", "CIRCLE(300,175),50,1"},
       {false, false, false, false}},
      {{"SCREEN  9", "PSET (200,100), 1", "LINE (10,10) -(150,150),1", "Circle (300,175),50,1"},
       {false, false, false, false}},
      {{"SCREEN 9 ", " pset (200,100),1", "line(10,10) - (150,150),1", "CIRCLE (300,175),50"},
       {false, false, false, false}},
      {{"", "", "LINE (10,10)- (150,150),1", ""}, {false, false, false, false}},
  };
  for (const TestRun& t : runs) {
    SCOPED_TRACE(t.answers[0] + " | " + t.answers[1] + " | " + t.answers[2] + " | " + t.answers[3]);
    CourseRun run("lektion6");
    ToTest(run);
    ExpectPage(run, {.name = "test before the first answer",
                     .cleared = kTest,
                     .exact = {{1, kStarRow, kTest},
                               {2, " *                                       Test                                *", kTest},
                               {3, kStarRow, kTest},
                               {5, " Sie wollen den Bildschirm in den Modus 640*350 (16 Farben) setzen: ", kTest}},
                     .cursor = {5, 69}});
    for (const std::string& answer : t.answers) Answer(run, answer);
    ExpectPage(run, TestPageAfter(t));
  }
}

// --- the closing box --------------------------------------------------------------

// From the test's pause to the closing box.
void ToClosingBox(CourseRun& run) {
  ToTest(run);
  for (int i = 0; i < 4; ++i) Answer(run, "SCREEN 9");
  Answer(run);
}

TEST(Lektion6, ClosingBoxEndsOnQOrHandsOverToLessonSeven) {
  const std::pair<std::string, bool> cases[] = {
      {"Q", false}, {"q", false}, {"", true}, {"x", true}, {" q", true}, {"qq", true}, {"Q ", true},
  };
  for (const auto& [answer, hands_over] : cases) {
    SCOPED_TRACE("answer \"" + answer + "\"");
    ProgramFolder programs;
    programs.Add("lektion6");
    AddStandIn(programs, "lektion7");
    CourseRun run("lektion6", InFolder(programs));
    ToClosingBox(run);
    ExpectPage(run, ClosingBoxPage(BoxVariant::B, 7));
    run.Type(answer);
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.Text(10, 54, static_cast<int>(answer.size())), answer) << "typed after the colon";
    run.Press(Key::Enter);
    if (hands_over) {
      ASSERT_TRUE(run.WaitForInput());
      EXPECT_EQ(run.RowText(1), "STAND-IN lektion7");
      EXPECT_EQ(run.Chain(), (std::vector<std::string>{"lektion6", "lektion7"}));
      run.TypeLine("");
    } else {
      ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
      // No line end after the answer: the box has not scrolled.
      EXPECT_EQ(run.RowText(8), ClosingBox(BoxVariant::B, 7).rows[0]);
      EXPECT_EQ(run.Cursor(), std::make_pair(10, 54 + static_cast<int>(answer.size())));
    }
    ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
    EXPECT_EQ(run.exit_status(), 0);
  }
}

// The chain through the lessons: lesson 5's closing box starts the real
// lesson 6, whose closing box starts lesson 7 (a stand-in here).
TEST(Lektion6, LessonFiveHandsOverToLessonSixWhichHandsOverToLessonSeven) {
  ProgramFolder programs;
  programs.Add("lektion5");
  programs.Add("lektion6");
  AddStandIn(programs, "lektion7");
  CourseRun run("lektion5", InFolder(programs));
  ASSERT_TRUE(run.WaitForInput());
  // Lesson 5 to its closing box: its pauses, its question, its key wait,
  // its password and its test.
  for (const char* line : {"", "", "basic", ""}) Answer(run, line);
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  Answer(run);
  Answer(run);
  run.Type("kolibri");
  ASSERT_TRUE(run.WaitForInput());
  for (const char* line : {"", "", "LCOPY", "LCOPY", "LCOPY", "LCOPY", "", "2", "ON ERROR GOTO 150", ""}) {
    Answer(run, line);
  }
  ExpectPage(run, ClosingBoxPage(BoxVariant::A, 6), {"lektion5"});
  Answer(run);
  ASSERT_EQ(run.Chain(), (std::vector<std::string>{"lektion5", "lektion6"})) << run.Screen();
  EXPECT_EQ(run.RowText(2), kTitleRow) << run.Screen();
  ToClosingBox(run);
  ExpectPage(run, ClosingBoxPage(BoxVariant::B, 7), {"lektion5", "lektion6"});
  Answer(run);
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"lektion5", "lektion6", "lektion7"}));
  EXPECT_EQ(run.RowText(1), "STAND-IN lektion7");
  run.TypeLine("q");
  ASSERT_TRUE(run.WaitForEnd()) << run.Screen();
  EXPECT_EQ(run.exit_status(), 0);
}

}  // namespace
}  // namespace tavolin
