// The BASIC graphics statements: tables of typed lines and the pixels, the
// palette and the screen text they must leave, as GW-BASIC 3.23 leaves
// them on an EGA. Each case runs on a fresh machine with the interpreter
// in-process; a picture is one character per pixel ('.' for attribute 0,
// the attribute's hexadecimal digit otherwise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/graphics_screen.h"
#include "tests/screen_check.h"
#include "tests/page_pixels.h"
#include "tests/basic_graphics_session.h"

namespace tavolin {
namespace {

using testing::Session;

// --- figures: the pixels a program leaves ---------------------------------------------

struct PictureCase {
  std::string name;
  std::vector<std::string> lines;
  int mode;
  int x0, y0, x1, y1;
  std::string picture;
};

class Figures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Figures, LeaveTheirPixels) {
  const PictureCase& c = GetParam();
  Session session;
  session.Type(c.lines);
  EXPECT_EQ(session.Mode(), c.mode);
  EXPECT_EQ(session.Picture(c.x0, c.y0, c.x1, c.y1), c.picture) << ::testing::PrintToString(session.Rows());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Figures,
    ::testing::Values(
        PictureCase{"PsetPresetAndStep",
                    {"SCREEN 9", "PSET (1,101),4: PSET STEP(2,0): PRESET STEP(-2,0): PSET (5,101)"},
                    9, 0, 100, 6, 102,
                    ".......\n...F.F.\n.......\n"},
        PictureCase{"LinesBoxesAndStyles",
                    {"SCREEN 7", "LINE (0,100)-(3,100),3: LINE -(3,102),5",
                     "LINE (5,100)-(7,102),2,B: LINE (9,100)-(11,102),1,BF", "LINE (0,104)-(11,104),4,,&HCCCC"},
                    7, 0, 100, 11, 104,
                    "3335.222.111\n...5.2.2.111\n...5.222.111\n............\n44..44..44..\n"},
        PictureCase{"LineFromTheLastPointAndAStepEnd",
                    {"SCREEN 2", "PSET (2,101): LINE -STEP(3,0)"},
                    2, 0, 100, 7, 101,
                    "........\n..1111..\n"},
        PictureCase{"CircleArcWithRadii",
                    {"SCREEN 9", "CIRCLE (4,104),4,2,-1.5708,-3.14159,1"},
                    9, 0, 100, 8, 105,
                    "...22....\n.22.2....\n.2..2....\n2...2....\n22222....\n.........\n"},
        PictureCase{"CircleInTheModesAspect",
                    {"SCREEN 2", "CIRCLE (8,104),8"},  // 8 x 5/12: 3 rows up and down
                    2, 0, 100, 16, 108,
                    ".................\n"
                    "....111111111....\n"
                    "..11.........11..\n"
                    "11.............11\n"
                    "1...............1\n"
                    "11.............11\n"
                    "..11.........11..\n"
                    "....111111111....\n"
                    ".................\n"},
        PictureCase{"PaintWithABorderAndATile",
                    {"SCREEN 2", "LINE (7,101)-(24,104),1,B", "PAINT (12,102),CHR$(&HAA)+CHR$(&HF),1"},
                    2, 7, 101, 24, 104,
                    "111111111111111111\n11.1.1.1.1.1.1.1.1\n1....1111....11111\n111111111111111111\n"},
        PictureCase{"PaintStopsAtTheBorderAttributeOnly",
                    {"SCREEN 7", "LINE (0,100)-(6,104),2,B: PSET (3,102),5: PAINT (1,101),4,2"},
                    7, 0, 100, 6, 104,
                    "2222222\n2444442\n2444442\n2444442\n2222222\n"},
        PictureCase{"DrawMovesAndVariables",
                    {"SCREEN 9", "B$=\"R3D2L3U2\": N%=2: PSET (1,101),0", "DRAW \"C1 XB$; BM1,104 C=N%; R=N%;\""},
                    9, 0, 100, 5, 104,
                    "......\n.1111.\n.1..1.\n.1111.\n.222..\n"},
        PictureCase{"DrawThroughVarptrStrings",
                    {"SCREEN 9", "B$=\"R2D2\": N%=3: PSET (1,101),0", "DRAW \"C1 X\" + VARPTR$(B$) + \"C=\" + VARPTR$(N%) + \"L2\""},
                    9, 0, 100, 4, 103,
                    ".....\n.111.\n...1.\n.333.\n"},
        PictureCase{"DrawThroughTheVarptrStringOfAnArrayElement",
                    {"SCREEN 9", "DIM S$(2): S$(1)=\"R3\": PSET (1,101),0", "DRAW \"C2 X\" + VARPTR$(S$(1))"},
                    9, 0, 100, 5, 101,
                    "......\n.2222.\n"},
        PictureCase{"GetAndPutMoveABlock",
                    {"SCREEN 7", "DIM A%(10): PSET (0,100),1: PSET (1,100),2: PSET (2,101),3",
                     "GET (0,100)-(2,101),A%: PUT (5,100),A%,PSET: PUT (0,100),A%"},
                    7, 0, 100, 8, 101,
                    ".....12..\n.......3.\n"},
        PictureCase{"ViewCountsFromItsCornerAndClips",
                    {"SCREEN 9", "VIEW (2,102)-(5,104),,1: PSET (0,0),3: LINE (-9,1)-(9,1),4"},
                    9, 0, 100, 7, 106,
                    "........\n.111111.\n.13...1.\n.144441.\n.1....1.\n.111111.\n........\n"},
        PictureCase{"WindowTurnsTheYAxisUp",
                    {"SCREEN 1", "WINDOW (0,0)-(319,199): PSET (0,100),1: PSET (3,102),2"},
                    1, 0, 95, 4, 99,
                    ".....\n.....\n...2.\n.....\n1....\n"},
        PictureCase{"PcopyCopiesAPageOntoTheOneShown",
                    {"SCREEN 8,,2,0: LINE (0,100)-(2,100),6", "PCOPY 2,0"},
                    8, 0, 100, 3, 100,
                    "666.\n"},
        PictureCase{"PagesDrawOnTheActiveAndShowTheVisualPage",
                    {"SCREEN 7,,1,0: PSET (0,100),4", "SCREEN ,,0,0: PSET (1,100),5", "SCREEN ,,1,1"},
                    7, 0, 100, 1, 100,
                    "4.\n"}),
    [](const auto& info) { return info.param.name; });

// --- what programs print, the palette, the errors ---------------------------------------

struct TextCase {
  std::string name;
  std::vector<std::string> lines;
  std::vector<std::string> rows;  // the screen's rows that hold something
};

class Answers : public ::testing::TestWithParam<TextCase> {};

TEST_P(Answers, ShowWhatGwBasicShows) {
  const TextCase& c = GetParam();
  Session session;
  session.Type(c.lines);
  EXPECT_EQ(session.Rows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Answers,
    ::testing::Values(
        TextCase{"PointOfAPixelAndOfTheLastPoint",
                 {"SCREEN 1: PSET (5,6),2: PRINT POINT(5,6); POINT(400,5); POINT(0); POINT(1)"},
                 {" 2 -1  5  6", "Ok"}},
        TextCase{"PmapBothWays",
                 {"SCREEN 2: WINDOW (0,0)-(100,100): PRINT PMAP(50,0); PMAP(0,1); PMAP(639,2)"},
                 {" 320  199  100", "Ok"}},
        TextCase{"GetStoresWidthHeightAndPlanes",
                 {"SCREEN 7: DIM A%(4): PSET (0,0),1: PSET (1,0),2: GET (0,0)-(1,0),A%", "PRINT A%(0); A%(1); A%(2)"},
                 {"Ok", " 2  1  16512", "Ok"}},
        TextCase{"ModesPagesAndFiguresOutOfTheirRange",
                 {"SCREEN 9", "SCREEN 3", "SCREEN 9,,2", "PSET (1,1),256", "CIRCLE (9,9),5,,7", "DRAW \"Q\""},
                 {"Ok", "Illegal function call", "Ok", "Illegal function call", "Ok", "Illegal function call", "Ok",
                  "Illegal function call", "Ok", "Illegal function call", "Ok"}},
        TextCase{"BlocksViewsWindowsAndPalettesOutOfTheirRange",
                 {"SCREEN 9: DIM B%(1)", "GET (0,0)-(99,99),B%", "PUT (639,0),B%", "VIEW (0,0)-(640,0)",
                  "WINDOW (1,1)-(1,2)", "PALETTE 16,1", "PALETTE 1,64"},
                 {"Ok", "Illegal function call", "Ok", "Illegal function call", "Ok", "Illegal function call", "Ok",
                  "Illegal function call", "Ok", "Illegal function call", "Ok", "Illegal function call", "Ok"}},
        TextCase{"PcopyOfAPageTheModeHasNot",
                 {"SCREEN 8", "PCOPY 2,4"},
                 {"Ok", "Illegal function call", "Ok"}},
        TextCase{"TextPagesWrittenUnseenAndShown",
                 {"SCREEN 0,,1,0: CLS: PRINT \"SEITE 1\"", "SCREEN 0,,0,0: PRINT \"SEITE 0\"", "SCREEN ,,0,1"},
                 {"SEITE 1", "Ok"}},  // page 0's lines and the last "Ok" stay unseen
        TextCase{"PcopyOfATextPage",
                 {"CLS: PRINT \"OBEN\"", "PCOPY 0,3: SCREEN 0,,3,3: PRINT \"DREI\"", "SCREEN 0,,9"},
                 {"OBEN", "Ok", "DREI", "Ok", "Illegal function call", "Ok"}},
        TextCase{"WidthInMode9",
                 {"SCREEN 9", "WIDTH 80", "WIDTH 40"},
                 {"Ok", "Ok", "Illegal function call", "Ok"}},
        TextCase{"ColorInTheHighResolutionMode",
                 {"SCREEN 2", "COLOR 1"},
                 {"Ok", "Illegal function call", "Ok"}},
        TextCase{"GraphicsInTheTextModeAndTheFileForms",
                 {"PSET (1,1)", "LINE (0,0)-(1,1)", "DRAW \"R1\"", "GET #1,1", "PUT #1"},
                 // GET # and PUT # are the file family's: no file 1 is open.
                 {"Ok", "Illegal function call", "Ok", "Illegal function call", "Ok", "Illegal function call", "Ok",
                  "Bad file number", "Ok", "Bad file number", "Ok"}}),
    [](const auto& info) { return info.param.name; });

TEST(BasicGraphics, PaletteAndColorSetTheModesColours) {
  const struct {
    std::vector<std::string> lines;
    std::vector<int> palette;
  } cases[] = {
      {{"SCREEN 1"}, {0, 59, 61, 63}},
      {{"SCREEN 1: COLOR 1,0"}, {1, 2, 4, 20}},
      {{"SCREEN 1: COLOR ,1"}, {0, 3, 5, 7}},
      {{"SCREEN 7: PALETTE 1,6: PALETTE 0,9"}, {57, 20, 2, 3}},
      {{"SCREEN 9: PALETTE 1,6: COLOR 14,63"}, {63, 6, 2, 3}},
      {{"SCREEN 9: DIM P%(15): FOR I=0 TO 15: P%(I)=-1: NEXT: P%(2)=44: PALETTE USING P%(0)"}, {0, 1, 44, 3}},
      {{"SCREEN 9: PALETTE 2,44: PALETTE"}, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    Session session;
    session.Type(c.lines);
    EXPECT_EQ(session.Palette(4), c.palette) << c.lines.front() << " " << ::testing::PrintToString(session.Rows());
  }
}

TEST(BasicGraphics, TextOnAGraphicsPageAndTheSharedKeywords) {
  Session session;
  // WIDTH 80 in mode 1 is mode 2; text goes on in the cells of the mode;
  // CLS with a viewport clears only the viewport.
  session.Type({"SCREEN 1", "WIDTH 80"});
  EXPECT_EQ(session.Mode(), 2);
  session.Type({"CLS: LINE (0,0)-(639,199),1,BF: VIEW (8,8)-(15,15): CLS"});
  EXPECT_EQ(session.Picture(7, 15, 16, 16), "1........1\n1111111111\n");
  // A new mode ends VIEW PRINT: text goes on below row 5 again.
  session.Type({"SCREEN 0: VIEW PRINT 1 TO 5: SCREEN 9: LOCATE 20,1: PRINT \"UNTEN\""});
  EXPECT_EQ(session.Rows(), (std::vector<std::string>{"UNTEN", "Ok"}));
  // LINE INPUT, VIEW PRINT, COLOR and CLS keep their text forms.
  session.Type({"SCREEN 0: COLOR 7,0: CLS: VIEW PRINT 1 TO 24: PRINT \"FERTIG\""});
  EXPECT_EQ(session.Mode(), 0);
  EXPECT_EQ(session.Rows(), (std::vector<std::string>{"FERTIG", "Ok"}));
}

TEST(BasicGraphics, LessonSixsListingsDrawWhatItsDemonstrationsDraw) {
  const struct {
    std::vector<std::string> listing;
    void (*demonstration)(GraphicsScreen&);
  } cases[] = {
      {{"10 SCREEN 9", "20 PALETTE 5,25", "30 LINE (150,150) - (250,250),5"},
       [](GraphicsScreen& g) {
         g.Screen(9);
         g.Palette(5, 25);
         g.Line(Point{150, 150}, Point{250, 250}, 5);
       }},
      {{"10 SCREEN 9", "20 PALETTE 1,45", "30 PSET (100,200),1", "40 CIRCLE (320,175),75,1", "50 PAINT (320,175),3,1"},
       [](GraphicsScreen& g) {
         g.Screen(9);
         g.Palette(1, 45);
         g.Pset(Point{100, 200}, 1);
         g.Circle(Point{320, 175}, 75, 1);
         g.Paint(Point{320, 175}, 3, 1);
       }},
      {{"10 SCREEN 9", "20 PALETTE 1,46", "30 CIRCLE (2,2),350,1", "40 CIRCLE STEP (2,2),350,1"},
       [](GraphicsScreen& g) {
         g.Screen(9);
         g.Palette(1, 46);
         g.Circle(Point{2, 2}, 350, 1);
         g.Circle(Step(2, 2), 350, 1);
       }},
  };
  for (const auto& c : cases) {
    Session typed;
    std::vector<std::string> lines = c.listing;
    lines.push_back("RUN");
    typed.Type(lines);
    Session drawn;
    GraphicsScreen screen(drawn.console());
    c.demonstration(screen);
    ASSERT_EQ(typed.Mode(), 9) << c.listing.back();
    // Below the interpreter's "Ok" the pages are the same, pixel for pixel.
    EXPECT_EQ(typed.PixelsFrom(28), drawn.PixelsFrom(28)) << c.listing.back();
    EXPECT_EQ(typed.Palette(16), drawn.Palette(16)) << c.listing.back();
  }
}

// Through the headless driver, as a user at the keyboard of `tavolin basic`.
TEST(TavolinBasicGraphics, TypedStatementsDrawOnThePageTheDisplayShowsAndSystemLeavesIt) {
  auto run = testing::screen::Started("tavolin", testing::screen::TavolinBasic());
  testing::screen::Answer(*run, "SCREEN 9: COLOR 14,1");
  ASSERT_EQ(run->DisplayMode(), 9);
  testing::screen::Answer(*run, "LINE (100,100)-(140,120),4,BF: CIRCLE (320,175),60,2");
  EXPECT_EQ(run->Pixel(100, 100), 4);
  EXPECT_EQ(run->Pixel(140, 120), 4);
  EXPECT_EQ(run->Pixel(141, 120), 0);
  EXPECT_EQ(run->Pixel(380, 175), 2);  // the circle's right end
  EXPECT_EQ(run->PaletteEntry(0), 1);
  // POINT's answer goes on the page below the typed line, in the foreground 14.
  const int row = run->Cursor().first;
  testing::screen::Answer(*run, "PRINT POINT(120,110)");
  EXPECT_EQ(run->RowText(row), "PRINT POINT(120,110)");
  EXPECT_EQ(run->RowText(row + 1), " 4");
  // Text row row + 1, column 2: the glyph of "4" in attribute 14 on 0.
  EXPECT_EQ(testing::pixels::CellPicture(run->machine(), row + 1, 2, 14), testing::pixels::GlyphPicture(14, '4'));
  testing::screen::Answer(*run, "SCREEN 0");
  EXPECT_EQ(run->DisplayMode(), 0);
}

}  // namespace
}  // namespace tavolin
