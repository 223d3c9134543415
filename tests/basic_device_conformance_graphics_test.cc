// The graphics statements held against GW-BASIC 3.23 on an EGA PC: small
// figures whose pixels GW-BASIC's reference fixes (end points, box corners,
// a PAINT that fills a box exactly, a circle's extreme points in the mode's
// aspect, DRAW's moves and scale), GET's array sizes, PMAP's arithmetic,
// COLOR's ranges per mode, and text drawn on a graphics page in the mode's
// glyphs and colours. Each case runs on a fresh machine with the
// interpreter in-process; a picture is one character per pixel ('.' for
// attribute 0, the attribute's hexadecimal digit otherwise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/page_pixels.h"
#include "tests/basic_graphics_session.h"
#include "tests/machine_access.h"

namespace tavolin {
namespace {

using testing::Session;

// --- figures ------------------------------------------------------------------------------

struct FigureCase {
  std::string name;
  std::vector<std::string> lines;
  int x0, y0, x1, y1;
  std::string picture;
};

class ConformingFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(ConformingFigures, HaveGwBasicsPixels) {
  const FigureCase& c = GetParam();
  Session session;
  session.Type(c.lines);
  EXPECT_EQ(session.Picture(c.x0, c.y0, c.x1, c.y1), c.picture) << testing::Joined(session.Rows(25));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ConformingFigures,
    ::testing::Values(
        // The default colour is the mode's foreground: 3 in SCREEN 1, 1 in 2, 15 in 7 to 9.
        FigureCase{"DiagonalInTheForegroundOfScreen1", {"SCREEN 1: LINE (100,100)-(103,103)"}, 100, 100, 103, 103,
                   "3...\n.3..\n..3.\n...3\n"},
        FigureCase{"DiagonalDrawnBackwards", {"SCREEN 7: LINE (103,100)-(100,103),2"}, 100, 100, 103, 103,
                   "...2\n..2.\n.2..\n2...\n"},
        FigureCase{"ShallowLineSteps", {"SCREEN 9: LINE (100,100)-(106,102),4"}, 100, 100, 106, 102,
                   "44.....\n..444..\n.....44\n"},
        FigureCase{"BoxWithCornersGivenInAnyOrder", {"SCREEN 2: LINE (104,103)-(100,101),,B"}, 99, 100, 105, 104,
                   ".......\n.11111.\n.1...1.\n.11111.\n.......\n"},
        FigureCase{"FilledBoxAndPresetInTheBackground",
                   {"SCREEN 9: LINE (100,100)-(103,102),5,BF: PRESET (101,101)"}, 100, 100, 103, 102,
                   "5555\n5.55\n5555\n"},
        FigureCase{"PaintFillsABoxExactly",
                   {"SCREEN 7: LINE (100,100)-(106,104),2,B: PAINT (103,102),3,2"}, 99, 99, 107, 105,
                   ".........\n.2222222.\n.2333332.\n.2333332.\n.2333332.\n.2222222.\n.........\n"},
        FigureCase{"PaintWithoutABorderStopsAtThePaintColour",
                   {"SCREEN 1: LINE (100,100)-(104,103),2,B: PAINT (102,101),2"}, 99, 99, 105, 104,
                   ".......\n.22222.\n.22222.\n.22222.\n.22222.\n.......\n"},
        FigureCase{"LineFromTheLastPointOfABox",
                   {"SCREEN 9: LINE (100,100)-(102,101),1,B: LINE -(104,101),2"}, 100, 100, 104, 101,
                   "111..\n11222\n"},
        // CIRCLE's last point is its centre.
        FigureCase{"StepAfterACircleCountsFromItsCentre",
                   {"SCREEN 9: CIRCLE (200,100),30,1: PSET STEP(1,0),6"}, 199, 100, 202, 100, "..6.\n"},
        // The second point's STEP counts from the first point.
        FigureCase{"LineWithBothEndsStepped",
                   {"SCREEN 9: PSET (100,100),0: LINE STEP(1,1)-STEP(2,0),3"}, 100, 100, 104, 101,
                   ".....\n.333.\n"},
        FigureCase{"GetWithASteppedCorner",
                   {"SCREEN 9: DIM A%(20): LINE (100,100)-(102,100),7: GET (100,100)-STEP(1,0),A%: PUT (100,101),A%"},
                   100, 100, 102, 101, "777\n77.\n"},
        // Text that scrolls a graphics page takes the pixels of its rows up:
        // the two PRINTs on row 24 and the "Ok" after them scroll 3 rows.
        FigureCase{"ScrollingTextMovesThePixels",
                   {"SCREEN 9: PSET (5,325),4: LOCATE 24,1: PRINT: PRINT"}, 5, 282, 5, 284, ".\n4\n.\n"},
        FigureCase{"CoordinatesAreRounded", {"SCREEN 9: PSET (101.6,100.4),2: PRESET (100.2,101.5),3"}, 100, 100,
                   102, 102, "..2\n...\n3..\n"},
        FigureCase{"WindowSortsItsCorners", {"SCREEN 1: WINDOW (319,199)-(0,0): PSET (0,0),1: PSET (3,1),2"}, 0,
                   197, 3, 199, "....\n...2\n1...\n"},
        FigureCase{"DrawLeavesTheLastPointAtItsEnd", {"SCREEN 9: DRAW \"C1 BM100,100 R2\": PSET STEP(0,1),4"}, 100, 100,
                   102, 101, "111\n..4\n"},
        // VIEW PRINT's rows scroll alone: a pixel above them stays.
        FigureCase{"ScrollingInsideViewPrintKeepsTheRowsAbove",
                   {"SCREEN 9: PSET (5,20),4: VIEW PRINT 5 TO 10: FOR I=1 TO 9: PRINT I: NEXT"}, 5, 19,
                   5, 21, ".\n4\n.\n"},
        FigureCase{"StepFromTheLastPointOfPset", {"SCREEN 7: PSET (100,100),1: PSET STEP(2,1),2"}, 100, 100, 102,
                   101, "1..\n..2\n"},
        FigureCase{"DrawMovesAndDiagonals",
                   {"SCREEN 9: DRAW \"C4 BM100,102 E2 F2 BM100,103 R4\""}, 100, 100, 104, 103,
                   "..4..\n.4.4.\n4...4\n44444\n"},
        FigureCase{"DrawWithoutDrawingAndReturning",
                   {"SCREEN 9: DRAW \"C2 BM100,100 NR3 D2 BR2 U1\""}, 100, 100, 103, 102,
                   "2222\n2.2.\n2.2.\n"},
        FigureCase{"DrawScaleDoublesTheSteps", {"SCREEN 9: DRAW \"C3 BM100,100 S8 R2\""}, 100, 100, 105, 100,
                   "33333.\n"},
        FigureCase{"DrawToAnAbsoluteAndARelativePoint",
                   {"SCREEN 9: DRAW \"C5 BM100,100 M103,100 M+0,2\""}, 100, 100, 103, 102,
                   "5555\n...5\n...5\n"},
        FigureCase{"DrawPaintsInsideItsBorder",
                   {"SCREEN 9: DRAW \"C2 BM100,100 R4 D3 L4 U3 BM+2,+1 P5,2\""}, 100, 100, 104, 103,
                   "22222\n25552\n25552\n22222\n"},
        FigureCase{"DrawTurnedHalfWay", {"SCREEN 9: DRAW \"C6 BM104,100 A2 R3 U2\""}, 100, 100, 104, 102,
                   ".6666\n.6...\n.6...\n"},
        FigureCase{"ViewScreenKeepsAbsoluteCoordinatesAndClips",
                   {"SCREEN 9: VIEW SCREEN (101,101)-(103,103): LINE (99,102)-(105,102),2"}, 99, 101, 105, 103,
                   ".......\n..222..\n.......\n"},
        FigureCase{"PutXorTwiceRestoresThePage",
                   {"SCREEN 7: DIM A%(20): LINE (0,100)-(2,101),5,BF: GET (0,100)-(2,101),A%",
                    "LINE (10,100)-(12,101),3,BF: PUT (10,100),A%: PUT (20,100),A%: PUT (20,100),A%"},
                   0, 100, 22, 101, "555.......666..........\n555.......666..........\n"},
        FigureCase{"PutAndOrPresetAgainstThePage",
                   {"SCREEN 7: DIM A%(20): PSET (0,100),5: GET (0,100)-(0,100),A%",
                    "PSET (10,100),3: PUT (10,100),A%,AND: PSET (11,100),3: PUT (11,100),A%,OR",
                    "PUT (12,100),A%,PRESET"},
                   10, 100, 12, 100, "17A\n"}),
    [](const auto& info) { return info.param.name; });

// CIRCLE's extreme points: the radius is the x radius and the y radius is
// radius x aspect, the default aspect being 4/3 of the mode's pixel ratio
// (5/6 in SCREEN 1); an aspect above 1 makes the radius the y radius.
TEST(ConformingCircles, ReachTheirExtremePointsInTheModesAspect) {
  const struct {
    std::string line;
    int left, right, top, bottom;  // the figure's extent around (100,100)
  } cases[] = {
      {"SCREEN 1: CIRCLE (100,100),12,1", 88, 112, 90, 110},
      {"SCREEN 7: CIRCLE (100,100),12,1", 88, 112, 90, 110},
      {"SCREEN 9: CIRCLE (100,100),20,1,,,1", 80, 120, 80, 120},
      {"SCREEN 9: CIRCLE (100,100),10,1,,,2", 95, 105, 90, 110},
      {"SCREEN 2: CIRCLE (100,100),24,1,,,.5", 76, 124, 88, 112},
  };
  for (const auto& c : cases) {
    Session session;
    session.Type({c.line});
    const std::string all = session.Picture(60, 60, 140, 140);
    int left = 999, right = -1, top = 999, bottom = -1;
    for (int y = 0; y <= 80; ++y) {
      for (int x = 0; x <= 80; ++x) {
        if (all[static_cast<std::size_t>(y * 82 + x)] == '.') continue;
        left = std::min(left, x + 60), right = std::max(right, x + 60);
        top = std::min(top, y + 60), bottom = std::max(bottom, y + 60);
      }
    }
    EXPECT_EQ((std::vector<int>{left, right, top, bottom}), (std::vector<int>{c.left, c.right, c.top, c.bottom}))
        << c.line;
    // The extreme points themselves are on the circle.
    EXPECT_EQ(session.Picture(c.left, 100, c.left, 100), "1\n") << c.line;
    EXPECT_EQ(session.Picture(c.right, 100, c.right, 100), "1\n") << c.line;
    EXPECT_EQ(session.Picture(100, c.top, 100, c.top), "1\n") << c.line;
    EXPECT_EQ(session.Picture(100, c.bottom, 100, c.bottom), "1\n") << c.line;
  }
}

// An arc runs counterclockwise from its start angle (0 is east): a quarter
// from 0 to PI/2 holds the east and the north points and neither the west
// nor the south one.
TEST(ConformingCircles, ArcsRunCounterclockwiseFromTheEast) {
  Session session;
  session.Type({"SCREEN 9: CIRCLE (100,100),10,1,0,1.5708,1"});
  EXPECT_EQ(session.Picture(110, 100, 110, 100), "1\n");
  EXPECT_EQ(session.Picture(100, 90, 100, 90), "1\n");
  EXPECT_EQ(session.Picture(90, 100, 90, 100), ".\n");
  EXPECT_EQ(session.Picture(100, 110, 100, 110), ".\n");
}

// GET and PUT ... ,PSET give back a block exactly, also at a place that
// is not on a byte's boundary in the mode's memory.
TEST(ConformingBlocks, GetAndPutRoundTripInEveryMode) {
  for (const int mode : {1, 2, 7, 8, 9}) {
    Session session;
    const int top = mode == 2 ? 1 : 3;
    session.Type({"SCREEN " + std::to_string(mode) + ": DIM A%(40)",
                  "PSET (0,100)," + std::to_string(top) + ": LINE (1,101)-(4,101)," + std::to_string(top) +
                      ": PSET (4,100),1: PSET (2,100)," + std::to_string(mode == 2 ? 0 : 2),
                  "GET (0,100)-(4,101),A%: PUT (7,110),A%,PSET: PUT (13,113),A%"});
    const std::string block = session.Picture(0, 100, 4, 101);
    EXPECT_EQ(session.Picture(7, 110, 11, 111), block) << mode;
    EXPECT_EQ(session.Picture(13, 113, 17, 114), block) << mode;  // XOR on a blank page
    EXPECT_EQ(session.Picture(6, 110, 6, 111), ".\n.\n") << mode;
    EXPECT_EQ(session.Picture(12, 110, 12, 111), ".\n.\n") << mode;
  }
}

// PAINT fills a closed figure to its border and leaks nowhere: on each row
// the pixels between the border's first and last are all painted or border,
// and nothing outside it is touched.
TEST(ConformingPaint, FillsACircleToItsBorder) {
  for (const std::string mode : {"1", "2", "7", "9"}) {
    Session session;
    const std::string colour = mode == "2" ? "1" : "2", paint = mode == "2" ? "1" : "3";
    session.Type({"SCREEN " + mode + ": CIRCLE (100,100),30," + colour + ": PAINT (100,100)," + paint + "," + colour});
    const std::string all = session.Picture(60, 60, 140, 140);
    std::size_t row_start = 0;
    for (int y = 0; y <= 80; ++y, row_start += 82) {
      const std::string row = all.substr(row_start, 81);
      const std::size_t first = row.find_first_not_of('.'), last = row.find_last_not_of('.');
      if (first == std::string::npos) continue;
      const std::string inside = row.substr(first, last - first + 1);
      EXPECT_EQ(inside.find('.'), std::string::npos) << "mode " << mode << " row " << y + 60 << ": " << row;
    }
    EXPECT_EQ(session.Picture(100, 100, 100, 100), paint + "\n") << mode;
    EXPECT_EQ(session.Picture(60, 100, 60, 100), ".\n") << mode;
  }
}

// --- answers and errors ---------------------------------------------------------------------

struct AnswerCase {
  std::string name;
  std::vector<std::string> lines;
  std::vector<std::string> rows;
};

class ConformingAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConformingAnswers, ShowWhatGwBasicShows) {
  const AnswerCase& c = GetParam();
  Session session;
  session.Type(c.lines);
  EXPECT_EQ(session.Rows(25), c.rows);
}

const char* const kIfc = "Illegal function call";

INSTANTIATE_TEST_SUITE_P(
    Programs, ConformingAnswers,
    ::testing::Values(
        // GET's array: 4 bytes of width and height, then each row's bits
        // rounded up to bytes (2 bits a pixel in SCREEN 1, 1 in 2, one
        // plane of 1 bit each of 4 planes in 7 to 9).
        AnswerCase{"GetFitsItsArrayExactlyInScreen1",
                   {"SCREEN 1: DIM A%(2): GET (0,0)-(3,1),A%: PRINT A%(0);A%(1)", "DIM B%(2): GET (0,0)-(4,1),B%"},
                   {" 8  2", "Ok", kIfc, "Ok"}},
        // 3 x 5 pixels: 4 + 5 rows of a byte, 9 bytes, one more than DIM (3) holds.
        AnswerCase{"GetCountsTheWidthInBitsInScreen1",
                   {"SCREEN 1: DIM A%(4): GET (0,0)-(2,4),A%: PRINT A%(0);A%(1)", "DIM B%(3): GET (0,0)-(2,4),B%"},
                   {" 6  5", "Ok", kIfc, "Ok"}},
        AnswerCase{"GetCountsTheWidthInBitsInScreen2",
                   {"SCREEN 2: DIM A%(4): GET (0,0)-(2,4),A%: PRINT A%(0);A%(1)", "DIM B%(3): GET (0,0)-(2,4),B%"},
                   {" 3  5", "Ok", kIfc, "Ok"}},
        AnswerCase{"GetInScreen2CountsOneBitAPixel",
                   {"SCREEN 2: DIM A%(2): GET (0,0)-(15,0),A%: PRINT A%(0);A%(1)", "DIM B%(2): GET (0,0)-(16,0),B%"},
                   {" 16  1", "Ok", kIfc, "Ok"}},
        AnswerCase{"GetInScreen9CountsFourPlanes",
                   {"SCREEN 9: DIM A%(5): GET (0,0)-(8,0),A%: PRINT A%(0);A%(1)", "DIM B%(5): GET (0,0)-(16,0),B%"},
                   {" 9  1", "Ok", kIfc, "Ok"}},
        AnswerCase{"PointReadsEachMode",
                   {"SCREEN 9: PSET (639,349),12: PRINT POINT(639,349);POINT(640,0);POINT(0,-1)"},
                   {" 12 -1 -1", "Ok"}},
        AnswerCase{"PmapThroughAWindow",
                   {"SCREEN 1: WINDOW (0,0)-(319,199): PRINT PMAP(10,0);PMAP(10,1);PMAP(189,3)",
                    "WINDOW SCREEN (0,0)-(319,199): PRINT PMAP(10,1);PMAP(10,3)",
                    "WINDOW: PRINT PMAP(7,0);PMAP(7,1)"},
                   {" 10  189  10", "Ok", " 10  10", "Ok", " 7  7", "Ok"}},
        AnswerCase{"PointThroughAWindow",
                   {"SCREEN 1: WINDOW (0,0)-(319,199): PSET (10,10),2: PRINT POINT(10,10);POINT(11,10)"},
                   {" 2  0", "Ok"}},
        AnswerCase{"PointOfTheLastPointIsInWindowCoordinates",
                   {"SCREEN 2: WINDOW (0,0)-(63.9,19.9): PSET (32,10): PRINT POINT(2);POINT(3)"},
                   {" 32  10", "Ok"}},
        AnswerCase{"ColorRangesInScreen7",
                   {"SCREEN 7: COLOR 15,15", "COLOR 16", "COLOR ,16"},
                   {"Ok", kIfc, "Ok", kIfc, "Ok"}},
        AnswerCase{"ColorRangesInScreen9",
                   {"SCREEN 9: COLOR 15,63", "COLOR 16", "COLOR ,64"},
                   {"Ok", kIfc, "Ok", kIfc, "Ok"}},
        AnswerCase{"LocateInTheModesColumns",
                   {"SCREEN 1: LOCATE 10,40: PRINT \"A\";", "LOCATE 10,41"},
                   {std::string(39, ' ') + "A", "Ok", kIfc, "Ok"}},
        AnswerCase{"LocateInTheColumnsOfScreen2",
                   {"SCREEN 2: LOCATE 10,80: PRINT \"B\";", "LOCATE 10,81"},
                   {std::string(79, ' ') + "B", "Ok", kIfc, "Ok"}},
        AnswerCase{"ScreenFunctionReadsTheTextOfAGraphicsPage",
                   {"SCREEN 1: CLS: PRINT \"XY\": PRINT SCREEN(1,2); CSRLIN; POS(0)"},
                   {"XY", " 89  2  8", "Ok"}},
        AnswerCase{"ScreenArgumentsOutOfRange",
                   {"SCREEN 7,,8", "SCREEN 9,,0,2", "SCREEN 10", "SCREEN 1,,1"},
                   // None of them changes the mode, so KEY OFF's "Ok" stays.
                   {"Ok", kIfc, "Ok", kIfc, "Ok", kIfc, "Ok", kIfc, "Ok"}}),
    [](const auto& info) { return info.param.name; });

// --- text on a graphics page ------------------------------------------------------------------

// PRINT on a graphics page draws each character's glyph in the cell of the
// mode's character box (8x8 in SCREEN 1, 2, 7 and 8, 8x14 in SCREEN 9), in
// the foreground COLOR gives (3 in SCREEN 1 whatever COLOR says), on the
// background 0, over whatever the cell showed.
TEST(ConformingGraphicsText, IsDrawnInTheModesGlyphsAndColours) {
  const struct {
    std::string line;
    int cell_width, cell_height;
    int colour;
  } cases[] = {
      {"SCREEN 1: COLOR 1,0: CLS: LOCATE 3,5: PRINT \"W\"", 8, 8, 3},
      {"SCREEN 2: CLS: LOCATE 3,5: PRINT \"W\"", 8, 8, 1},
      {"SCREEN 7: COLOR 4: CLS: LOCATE 3,5: PRINT \"W\"", 8, 8, 4},
      {"SCREEN 8: COLOR 13: CLS: LOCATE 3,5: PRINT \"W\"", 8, 8, 13},
      {"SCREEN 9: COLOR 10,1: CLS: LOCATE 3,5: PRINT \"W\"", 8, 14, 10},
  };
  for (const auto& c : cases) {
    Session session;
    session.Type({c.line});
    // The cell is drawn whole, its background too, over what was drawn there.
    session.Type({"LINE (0,0)-(100,50),1,BF: LOCATE 3,5: PRINT \"W\""});
    const std::string expected = testing::pixels::GlyphPicture(c.cell_height, 'W', "0123456789ABCDEF"[c.colour]);
    const int left = 4 * c.cell_width, top = 2 * c.cell_height;
    EXPECT_EQ(session.Picture(left, top, left + 7, top + c.cell_height - 1), expected) << c.line;
  }
}

// The soft keys' line on a graphics page: the texts are drawn like the
// numbers, in the foreground colour (a graphics page has no reverse video).
// A new mode draws the line again in its own cells.
TEST(ConformingGraphicsText, TheKeyLineShowsItsTextsOnAGraphicsPage) {
  const struct {
    std::vector<std::string> lines;
    int cell_height;
    char colour;
  } cases[] = {
      {{"SCREEN 1: KEY ON"}, 8, '3'},
      {{"KEY ON", "SCREEN 9"}, 14, 'F'},
  };
  for (const auto& c : cases) {
    Session session;
    session.Type(c.lines);
    // F1's "LIST", column 2 of row 25.
    const std::string expected = testing::pixels::GlyphPicture(c.cell_height, 'L', c.colour);
    const int top = 24 * c.cell_height;
    EXPECT_EQ(session.Picture(8, top, 15, top + c.cell_height - 1), expected) << c.lines.back();
  }
}

// CLS 2 clears only the text window (VIEW PRINT's rows), CLS 1 only the
// graphics viewport, CLS 0 the whole page.
TEST(ConformingGraphicsText, ClsArgumentsClearTheirParts) {
  Session session;
  session.Type({"SCREEN 9: LINE (0,0)-(639,349),3,BF: VIEW PRINT 1 TO 5: CLS 2"});
  EXPECT_EQ(session.Picture(100, 68, 100, 71), ".\n.\n3\n3\n");  // text rows 1 to 5 end at y 69
  session.Type({"VIEW (100,100)-(109,109): CLS 1"});
  EXPECT_EQ(session.Picture(99, 100, 110, 100), "3..........3\n");
  EXPECT_EQ(session.Picture(100, 300, 100, 300), "3\n");
  session.Type({"CLS 0"});
  EXPECT_EQ(session.Picture(100, 300, 100, 300), ".\n");
}

// CLS clears a graphics page to the background and puts the cursor home;
// a new SCREEN mode clears the page too.
TEST(ConformingGraphicsText, ClsAndANewModeClearThePage) {
  Session session;
  session.Type({"SCREEN 7: LINE (0,0)-(319,199),3,BF: CLS: PRINT CSRLIN; POS(0)"});
  EXPECT_EQ(session.Picture(0, 100, 3, 100), "....\n");
  // POS(0) is read after CSRLIN's " 1 " has been printed.
  EXPECT_EQ(session.Rows(25), (std::vector<std::string>{" 1  4", "Ok"}));
  session.Type({"LINE (0,0)-(319,199),3,BF: SCREEN 9"});
  EXPECT_EQ(session.Mode(), 9);
  EXPECT_EQ(session.Picture(0, 100, 3, 100), "....\n");
}

}  // namespace
}  // namespace tavolin
