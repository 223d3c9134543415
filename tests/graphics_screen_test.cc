// The graphics screen and the text console on a graphics page, on a machine
// of their own, driven in-process; what they did is read from the machine's
// graphics memory, pixel by pixel, as a display reads it.
#include "runtime/graphics_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "machine/glyphs.h"
#include "machine/graphics_memory.h"
#include "machine/text_memory.h"
#include "machine/video_changes.h"
#include "tests/driver/course_run.h"
#include "tests/machine_access.h"
#include "tests/graphics_fixture.h"
#include "tests/page_pixels.h"

namespace tavolin {
namespace {

using machine::GraphicsMemory;
using machine::PixelRect;
using machine::Machine;
using machine::TextMemory;
using machine::VideoPart;
using Pixels = std::set<std::pair<int, int>>;

// Adds readers to the base fixture that supply what the tests compare: pixel sets by attribute,
// and single values read under the machine's lock. Tests draw through screen_ and console_, then
// check the result in the machine's memory, so a value the two objects merely remember cannot pass
// for a drawn one.
class GraphicsTest : public testing::GraphicsFixture {
 protected:
  // Every pixel of the page with `attribute`.
  Pixels With(std::uint8_t attribute) {
    // Copied into a std::set so that two outlines compare equal whatever order their pixels were
    // found in, and a single point can be looked up with count.
    const auto pixels = PixelsWith(attribute);
    return Pixels(pixels.begin(), pixels.end());
  }
  static PixelRect Extent(const Pixels& pixels) { return ExtentOf(pixels); }
  // Takes the lock for this one read and drops it on return, as the two readers below do.
  std::uint8_t Border() {
    Machine::Lock lock(*machine_);
    return GraphicsMemory(lock).Border();
  }
  // Row comes first, then column, the reverse of the (x, y) order in Pixels: (5, 4) is row 5,
  // column 4.
  std::pair<int, int> Cursor() {
    Machine::Lock lock(*machine_);
    const auto place = TextMemory(lock).Cursor();
    return {place.row, place.column};
  }
  machine::Cell CellAt(int row, int column) {
    Machine::Lock lock(*machine_);
    return TextMemory(lock).At(row, column);
  }
};

// --- modes ----------------------------------------------------------------------

TEST_F(GraphicsTest, ASwitchSetsThePageThePaletteTheColoursAndTheLastPoint) {
  // The centre is half the page in each direction, and the columns are the width over 8: 640 / 8 =
  // 80 and 320 / 8 = 40.
  const struct {
    int mode;
    int width, height, columns;
    PagePoint centre;
  } cases[] = {{9, 640, 350, 80, {320, 175}}, {7, 320, 200, 40, {160, 100}}};
  // Each pass first spoils the state, so that the checks prove a reset: foreground 0 must become
  // 15 and entry 3 must go from 33 back to 3. The second pass starts on the mode 9 page, where
  // Color's second value recolours attribute 0, so entry 0 and the border have to come back as
  // well.
  for (const auto& c : cases) {
    console_.Color(0, 15);
    screen_.Palette(3, 33);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    EXPECT_EQ(screen_.last_point(), c.centre);
    EXPECT_EQ(screen_.foreground(), 15);
    // The lock lives until the end of the loop body, so it is released before the next pass calls
    // Color and Screen.
    Machine::Lock lock(*machine_);
    GraphicsMemory memory(lock);
    EXPECT_EQ(memory.mode().width_px, c.width);
    EXPECT_EQ(memory.mode().height_px, c.height);
    EXPECT_EQ(TextMemory(lock).Columns(), c.columns);
    const std::uint8_t ega_default[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(memory.Palette(i), ega_default[i]) << "mode " << c.mode << " entry " << i;
    EXPECT_EQ(memory.Border(), 0);
    EXPECT_EQ(TextMemory(lock).Cursor(), (machine::CursorPlace{1, 1}));
  }
}

TEST_F(GraphicsTest, ScreenAndWidthRefuseOtherValuesAndChangeNothing) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  // A marker pixel: if the refused mode still cleared the page, it would be gone.
  screen_.Pset({5, 5}, 4);
  EXPECT_EQ(screen_.Screen(3), ModeResult::Refused);
  EXPECT_EQ(screen_.Width(80), ModeResult::Refused);  // not in a graphics mode
  EXPECT_EQ(screen_.mode(), 9);
  EXPECT_EQ(Pixel(5, 5), 4);
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  EXPECT_EQ(screen_.Width(60), ModeResult::Refused);
  EXPECT_EQ(Columns(), 80);
}

TEST_F(GraphicsTest, TextModeWidthFollowsTheModeLeftAndWidth80ClearsOnlyWhenItChangesTheWidth) {
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  EXPECT_EQ(Columns(), 40);
  // A colour other than the default, so that attribute 7 after the width change shows a reset and
  // not a leftover.
  console_.Color(0, 15);
  console_.Locate(5, 3);
  console_.Print("X");
  ASSERT_EQ(screen_.Width(80), ModeResult::Done);
  EXPECT_EQ(Columns(), 80);
  EXPECT_EQ(CellAt(5, 3).character, ' ');
  EXPECT_EQ(CellAt(5, 3).attribute, 7);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(console_.attribute(), 7);

  // The screen already has 80 columns here, so the same call must keep the Y, and the cursor stays
  // just behind it in column 4.
  console_.Locate(5, 3);
  console_.Print("Y");
  ASSERT_EQ(screen_.Width(80), ModeResult::Done);
  EXPECT_EQ(CellAt(5, 3).character, 'Y');
  EXPECT_EQ(Cursor(), std::make_pair(5, 4));

  // The counterpart of the start of the test: leaving mode 9 gives 80 columns at once, where
  // leaving mode 7 gave 40.
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  EXPECT_EQ(Columns(), 80);
  EXPECT_EQ(console_.attribute(), 7);
}

TEST_F(GraphicsTest, ASwitchTellsTheDisplayAndDrawingMarksOnlyWhatChanged) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  auto changes = TakeChanges();
  EXPECT_TRUE(changes.Has(VideoPart::Mode));
  EXPECT_TRUE(changes.Has(VideoPart::Palette));
  // Taking the changes also clears them, so a second take straight afterwards finds nothing.
  EXPECT_FALSE(TakeChanges().Any());

  screen_.Pset({10, 20}, 3);
  screen_.Line({30, 5}, {40, 8}, 3);
  changes = TakeChanges();
  // Separate drawings merge into one enclosing rectangle, given as left, top, width, height. The
  // point (10, 20) and the line from (30, 5) to (40, 8) span x 10 to 40 and y 5 to 20, hence 31 x
  // 16.
  EXPECT_EQ(changes.ChangedPixels(), (PixelRect{10, 5, 31, 16}));
  EXPECT_FALSE(changes.Has(VideoPart::Palette));
  EXPECT_FALSE(changes.Has(VideoPart::Mode));
  screen_.Palette(2, 9);
  changes = TakeChanges();
  EXPECT_TRUE(changes.Has(VideoPart::Palette));
  EXPECT_FALSE(changes.Has(VideoPart::Pixels));
  screen_.Circle({-1000, -1000}, 50);  // wholly off the page
  EXPECT_FALSE(TakeChanges().Has(VideoPart::Pixels));
}

// --- palette --------------------------------------------------------------------

TEST_F(GraphicsTest, PaletteEntryZeroRecoloursThePageBackgroundAndTheBorder) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Palette(0, 33);
  EXPECT_EQ(PaletteEntry(0), 33);
  EXPECT_EQ(Border(), 33);
  // 17 modulo 16 is entry 1 and 70 modulo 64 is colour 6. The border keeps 33 because it follows
  // entry 0 alone.
  screen_.Palette(17, 70);  // attribute modulo 16, colour modulo 64
  EXPECT_EQ(PaletteEntry(1), 6);
  EXPECT_EQ(Border(), 33);
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(0), 0);
  EXPECT_EQ(PaletteEntry(1), 1);
}

TEST_F(GraphicsTest, ColorOnAGraphicsPageSetsTheForegroundAndTheColourOfAttributeZero) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  console_.Color(13, 1);
  EXPECT_EQ(screen_.foreground(), 13);
  EXPECT_EQ(PaletteEntry(0), 1);
  // With no attribute given, the point takes the foreground that Color has just set.
  screen_.Pset({7, 7});
  EXPECT_EQ(Pixel(7, 7), 13);
  console_.Print("\xDB");  // █, the full block
  EXPECT_EQ(CellPicture(1, 1, 13), GlyphPicture(14, 0xDB));
}

// --- drawing through the last point -------------------------------------------------

TEST_F(GraphicsTest, ARelativeCircleRightAfterTheSwitchIsCentredOnTheMiddleOfThePage) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  // Step(0, 0) resolves to the last point, which the switch has put at the page centre. The circle
  // has no attribute of its own and so is drawn in foreground 15.
  screen_.Circle(Step(0, 0), 75);
  const Pixels outline = With(15);
  // 75 pixels left and right, 55 up and down.
  EXPECT_EQ(Extent(outline), (PixelRect{320 - 75, 175 - 55, 151, 111}));
  EXPECT_EQ(screen_.last_point(), (PagePoint{320, 175}));

  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  screen_.Circle(Step(0, 0), 60, 2);
  // An extent counts both end pixels: 2 x 60 + 1 = 121 wide and 2 x 50 + 1 = 101 high, starting at
  // (160 - 60, 100 - 50).
  EXPECT_EQ(Extent(With(2)), (PixelRect{100, 50, 121, 101}));  // 60 x 0.8333 = 50
}

TEST_F(GraphicsTest, TheCircleAt2And4WithRadius350ShowsOnlyTheLowerRightQuarterArc) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Circle({2, 4}, 350, 1);
  const Pixels arc = With(1);
  ASSERT_FALSE(arc.empty());
  // From the right end (352, 4) down to the bottom (2, 260 = 4 + round(350 x 0.73)).
  EXPECT_TRUE(arc.count({352, 4}));
  EXPECT_TRUE(arc.count({2, 260}));
  EXPECT_EQ(Extent(arc), (PixelRect{0, 0, 353, 261}));
  std::size_t other_quarters = 0;
  // The comparison yields 0 or 1, so a pixel both left of and above the centre still counts once.
  for (const auto& [x, y] : arc) other_quarters += x < 2 || y < 4;
  EXPECT_LE(other_quarters, 8u);  // the few pixels where the neighbouring arcs cross the edges
}

TEST_F(GraphicsTest, RelativeCirclesDriftWithoutLimit) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Circle({2, 4}, 350, 1);
  // Each circle moves the last point to its own centre, so the steps add up: 1000 steps of (2, 4)
  // make (2000, 4000).
  for (int i = 1; i <= 1000; ++i) screen_.Circle(Step(2, 4), 350, 1);
  EXPECT_EQ(screen_.last_point(), (PagePoint{2 + 2000, 4 + 4000}));
  // Far beyond any 32-bit coordinate the steps still count exactly, and a
  // circle out there draws nothing.
  screen_.Pset({std::int64_t{1} << 40, std::int64_t{3} << 40}, 0);
  // Drops the changes left by the circles on the page; otherwise the check after the loop would
  // see their pixels.
  TakeChanges();
  for (int i = 0; i < 1000; ++i) screen_.Circle(Step(2, 4), 350, 1);
  EXPECT_EQ(screen_.last_point(), (PagePoint{(std::int64_t{1} << 40) + 2000, (std::int64_t{3} << 40) + 4000}));
  EXPECT_FALSE(TakeChanges().Has(VideoPart::Pixels));
  // Steps as large as a point can be: the point is held at the edge of the
  // range, it never wraps round.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  screen_.Circle({huge, -huge}, 350, 1);
  // Adding the largest 64-bit value to a point already out there would overflow, which is
  // undefined for signed integers. The test asks only that each coordinate stays far out on its
  // own side, not for an exact limit.
  screen_.Circle(Step(huge, -huge), 350, 1);
  EXPECT_GT(screen_.last_point().x, std::int64_t{1} << 61);
  EXPECT_LT(screen_.last_point().y, -(std::int64_t{1} << 61));
  EXPECT_FALSE(TakeChanges().Has(VideoPart::Pixels));
}

TEST_F(GraphicsTest, StepFormsCountFromTheLastPointAndEachOperationMovesIt) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Pset({100, 100}, 1);
  screen_.Pset(Step(5, -3), 2);
  EXPECT_EQ(Pixel(105, 97), 2);
  // The line includes its starting point, so (105, 97) changes from 2 to 3.
  screen_.Line(Step(10, 0), 3);  // from the last point
  EXPECT_EQ(Pixel(105, 97), 3);
  EXPECT_EQ(Pixel(115, 97), 3);
  EXPECT_EQ(screen_.last_point(), (PagePoint{115, 97}));
  // The last point is (115, 97) at this moment; counted from there, the box would end at (119,
  // 101) instead of (204, 204).
  screen_.Line({200, 200}, Step(4, 4), 4, LineShape::FilledBox);  // the second point counts from the first
  EXPECT_EQ(Extent(With(4)), (PixelRect{200, 200, 5, 5}));
  EXPECT_EQ(screen_.last_point(), (PagePoint{204, 204}));
  screen_.Preset(Step(0, 0));
  EXPECT_EQ(Pixel(204, 204), 0);
  // The second corner is (198, 203), to the left of the first. The block still has positive sizes
  // that include both corners: 2 + 1 wide and 3 + 1 high.
  const PixelBlock block = screen_.Get({200, 200}, Step(-2, 3));
  EXPECT_EQ(block.width, 3);
  EXPECT_EQ(block.height, 4);
  EXPECT_EQ(screen_.last_point(), (PagePoint{204, 204}));  // Get and Put leave it
}

TEST_F(GraphicsTest, PaintInsideTheLessonsCircleFillsItAndStopsAtTheOutline) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Palette(1, 45);
  screen_.Pset({100, 200}, 1);
  screen_.Circle({320, 175}, 75, 1);
  // Taken before the fill and includes the lone point at (100, 200), so the comparison below shows
  // that Paint altered no pixel of the border attribute anywhere.
  const Pixels outline = With(1);
  screen_.Paint({320, 175}, 3, 1);
  EXPECT_EQ(With(1), outline);
  const Pixels filled = With(3);
  // One pixel inside the outline on every side: the outline spans 151 x 111 from (245, 120), the
  // fill 149 x 109 from (246, 121).
  EXPECT_EQ(Extent(filled), (PixelRect{246, 121, 149, 109}));
  EXPECT_EQ(Pixel(100, 200), 1);
  EXPECT_EQ(Pixel(0, 0), 0);
  screen_.Paint({245, 175}, 5, 1);  // a pixel of the outline
  EXPECT_TRUE(With(5).empty());
}

// --- text on the page -------------------------------------------------------------

TEST_F(GraphicsTest, TextRightAfterTheSwitchIsWhiteOnBlackInTheGlyphsOfTheCell) {
  // Sets a black foreground before the switch; the text must come out white all the same.
  console_.Color(0, 15);
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  console_.Print("A\xDC");  // A, ▄
  EXPECT_EQ(CellPicture(1, 1, 15), GlyphPicture(14, 'A'));
  // The half block splits the 14 rows of the cell into 7 and 7; in mode 7 below, the 8 rows split
  // into 4 and 4.
  EXPECT_EQ(CellPicture(1, 2, 15),
            "........\n........\n........\n........\n........\n........\n........\n"
            "########\n########\n########\n########\n########\n########\n########\n");
  EXPECT_EQ(Cursor(), std::make_pair(1, 3));

  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  console_.Locate(3, 40);
  console_.Print("\xDF");  // ▀ in the last column of mode 7
  EXPECT_EQ(CellPicture(3, 40, 15), "########\n########\n########\n########\n"
                                     "........\n........\n........\n........\n");
}

TEST_F(GraphicsTest, ABlankErasesItsWholeCellAndAnEmptyLineEndTouchesNoPixel) {
  for (const int mode : {9, 7}) {
    ASSERT_EQ(screen_.Screen(mode), ModeResult::Done);
    const int h = mode == 9 ? 14 : 8;
    // The box covers text rows 1 to 3 and reaches past column 12, so the cell at row 2, column 3
    // has coloured neighbours on all sides.
    screen_.Line({0, 0}, {100, 3 * h}, 6, LineShape::FilledBox);
    console_.Locate(2, 3);
    console_.Print(" ");
    std::string blank;
    for (int i = 0; i < h; ++i) blank += "........\n";
    EXPECT_EQ(CellPicture(2, 3, 15), blank) << "mode " << mode;
    // Column 3 covers x 16 to 23, so 15 and 24 are the nearest pixels outside it; y = h is the top
    // line of text row 2.
    EXPECT_EQ(Pixel(15, h), 6);  // the cell to the left keeps its pixels
    EXPECT_EQ(Pixel(24, h), 6);  // and the one to the right
    // Forgets the pixels changed by the blank, so that the next check concerns the line end alone.
    TakeChanges();
    console_.NewLine();
    EXPECT_FALSE(TakeChanges().Has(VideoPart::Pixels));
  }
}

TEST_F(GraphicsTest, LocateIsHeldInTheColumnsOfTheModeAndTextWrapsThere) {
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  console_.Locate(25, 60);
  EXPECT_EQ(Cursor(), std::make_pair(25, 40));
  console_.Locate(4, 40);
  console_.Print("a");
  console_.Print("b");  // (one at a time: a longer text would start a new row first)
  EXPECT_EQ(CellPicture(4, 40, 15), GlyphPicture(8, 'a'));
  EXPECT_EQ(CellPicture(5, 1, 15), GlyphPicture(8, 'b'));
}

TEST_F(GraphicsTest, ALineEndOnRow24ScrollsTheWholePageByOneCellHeight) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Pset({5, 14 * 24 + 3}, 4);  // in text row 25
  screen_.Pset({6, 14 + 1}, 5);       // in text row 2
  screen_.Pset({7, 2}, 6);            // in text row 1: scrolled away
  console_.Locate(24, 1);
  console_.Print("Z");
  console_.NewLine();
  // The cursor stays on row 24 because the page moved up beneath it. Row 25 moves along too: the
  // point at y 339 lands at 325, and the one at 15 lands at 1.
  EXPECT_EQ(Cursor(), std::make_pair(24, 1));
  EXPECT_EQ(Pixel(5, 14 * 23 + 3), 4);
  EXPECT_EQ(Pixel(6, 1), 5);
  EXPECT_TRUE(With(6).empty());
  EXPECT_EQ(CellPicture(23, 1, 15), GlyphPicture(14, 'Z'));
  // The 14 pixel lines freed at the bottom must be empty. ASSERT stops at the first wrong pixel
  // instead of reporting up to 8960 of them.
  for (int y = 14 * 24; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  }
}

TEST_F(GraphicsTest, ClsClearsTheWholePageAndHomesTheCursor) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Line({0, 0}, {639, 349}, 2, LineShape::FilledBox);
  console_.Locate(10, 10);
  console_.Cls();
  EXPECT_TRUE(With(2).empty());
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(GraphicsTest, TypedInputIsEchoedOnThePageAndErasedAgain) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  // The keys are queued before Input is called, since the same thread would otherwise be waiting
  // for them. 4, 2, Backspace, 7 leaves 47.
  for (const std::uint16_t key : {std::uint16_t{'4'}, std::uint16_t{'2'}, testing::KeyWord(testing::Key::Backspace),
                                  std::uint16_t{'7'}, testing::KeyWord(testing::Key::Enter)}) {
    ASSERT_TRUE(testing::PushKey(*machine_, key));
  }
  EXPECT_EQ(console_.Input("Zahl: "), 47.0f);
  EXPECT_EQ(CellPicture(1, 1, 15), GlyphPicture(14, 'Z'));
  // The prompt is six characters long, so typing starts in column 7. The 7 must stand alone in
  // column 8, where the 2 was erased.
  EXPECT_EQ(CellPicture(1, 7, 15), GlyphPicture(14, '4'));
  EXPECT_EQ(CellPicture(1, 8, 15), GlyphPicture(14, '7'));
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
}

TEST(GraphicsLineInput, BothEditorsEchoOnThePageAndEraseWhatIsTakenBack) {
  for (const LineEditStyle style : {LineEditStyle::Buffer, LineEditStyle::ScreenRow}) {
    // A fresh machine for each style, since the editor is chosen when the console is built; this
    // is why the test does not use the fixture.
    auto machine = Machine::Create();
    TextConsole console(*machine, style);
    GraphicsScreen screen(console);
    ASSERT_EQ(screen.Screen(9), ModeResult::Done);
    screen.Line({0, 14}, {639, 27}, 6, LineShape::FilledBox);  // a bar in the row below the input
    for (const std::uint16_t key : {std::uint16_t{'a'}, std::uint16_t{'b'}, testing::KeyWord(testing::Key::Backspace),
                                    testing::KeyWord(testing::Key::Enter)}) {
      ASSERT_TRUE(testing::PushKey(*machine, key));
    }
    EXPECT_EQ(console.LineInput("?"), "a");
    Machine::Lock lock(*machine);
    GraphicsMemory memory(lock);
    const auto cell = [&](int column) {
      std::string out;
      for (int y = 0; y < 14; ++y) {
        for (int x = (column - 1) * 8; x < column * 8; ++x) {
          const std::uint8_t a = memory.Pixel(x, y);
          // A third attribute becomes '?', so a cell erased to anything but 0 fails the comparison
          // instead of passing as blank.
          out += a == 15 ? '#' : a == 0 ? '.' : '?';
        }
      }
      return out;
    };
    std::string a, blank(14 * 8, '.');
    for (const std::uint8_t bits : machine::Glyph(14, 'a')) {
      // The highest bit is the leftmost pixel: a glyph row of 0xC0 gives "##......".
      for (int x = 0; x < 8; ++x) a += (bits & (0x80 >> x)) ? '#' : '.';
    }
    // The prompt takes column 1, so the a stands in column 2 and the b stood in column 3.
    EXPECT_EQ(cell(2), a) << static_cast<int>(style);
    EXPECT_EQ(cell(3), blank) << static_cast<int>(style);  // the b, taken back
    EXPECT_EQ(memory.Pixel(100, 20), 6) << static_cast<int>(style);  // the line end left the bar alone
  }
}

}  // namespace
}  // namespace tavolin
