// The window display's parts that need no window: where the picture goes
// (4:3, whole pixels), the blink clock, and the composer that draws the
// text page and the graphics pages into the window's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "frontend/window/blink_clock.h"
#include "frontend/window/picture_geometry.h"
#include "frontend/window/window_picture.h"

namespace tavolin::frontend {
namespace {

// --- geometry -----------------------------------------------------------------

struct PlacementCase {
  const char* what;
  int page_width, page_height, drawable_width, drawable_height;
  PicturePlacement expected;
};

TEST(PicturePlacement, KeepsFourByThreeInWholePixelsWhereTheWindowAllows) {
  const PlacementCase cases[] = {
      {"text in 640 x 480: exact 4:3, rows of 1 or 2 pixels", 640, 400, 640, 480,
       {{0, 0, 640, 480}, PixelScaling::Fitted, 0, 0}},
      {"mode 7 on a 1080p screen: blocks of 4 x 5", 320, 200, 1920, 1080,
       {{320, 40, 1280, 1000}, PixelScaling::WholePixels, 4, 5}},
      {"mode 7 in 1600 x 1200: 5 x 6 is exactly 4:3", 320, 200, 1600, 1200,
       {{0, 0, 1600, 1200}, PixelScaling::WholePixels, 5, 6}},
      {"mode 9 in 1920 x 1400: blocks of 3 x 4", 640, 350, 1920, 1400,
       {{0, 0, 1920, 1400}, PixelScaling::WholePixels, 3, 4}},
      {"mode 9 on a 1080p screen: no whole blocks near 4:3", 640, 350, 1920, 1080,
       {{240, 0, 1440, 1080}, PixelScaling::Fitted, 0, 0}},
      {"text in 3200 x 2400: 5 x 6 blocks", 640, 400, 3200, 2400,
       {{0, 0, 3200, 2400}, PixelScaling::WholePixels, 5, 6}},
      {"a wide window: centred across", 640, 400, 2000, 600, {{600, 0, 800, 600}, PixelScaling::Fitted, 0, 0}},
      {"a tall window: centred down", 640, 350, 800, 1000, {{0, 200, 800, 600}, PixelScaling::Fitted, 0, 0}},
      {"whole blocks much smaller than the window are not taken", 320, 200, 1590, 1193,
       {{0, 0, 1590, 1192}, PixelScaling::Fitted, 0, 0}},
      {"an odd size: the picture stays inside", 640, 400, 641, 481, {{0, 0, 641, 480}, PixelScaling::Fitted, 0, 0}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(PlacePicture(c.page_width, c.page_height, c.drawable_width, c.drawable_height), c.expected)
        << c.what;
  }
}

TEST(PicturePlacement, EveryWindowHoldsItsPictureWithinFourByThree) {
  for (const auto& [page_width, page_height] : {std::pair{640, 400}, {640, 350}, {320, 200}}) {
    for (int width = 320; width <= 2600; width += 37) {
      for (int height = 240; height <= 2200; height += 41) {
        const PicturePlacement p = PlacePicture(page_width, page_height, width, height);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_GE(p.rect.x, 0);
        ASSERT_GE(p.rect.y, 0);
        ASSERT_LE(p.rect.x + p.rect.width, width);
        ASSERT_LE(p.rect.y + p.rect.height, height);
        // Centred: the two margins differ by one pixel at most.
        ASSERT_LE(std::abs(width - p.rect.width - 2 * p.rect.x), 1);
        ASSERT_LE(std::abs(height - p.rect.height - 2 * p.rect.y), 1);
        // 4:3 within a sixteenth; fills the window one way unless blocks are whole.
        ASSERT_LE(std::abs(3 * p.rect.width - 4 * p.rect.height) * 16, 3 * p.rect.width);
        if (p.scaling == PixelScaling::WholePixels) {
          ASSERT_EQ(p.rect.width, page_width * p.scale_x);
          ASSERT_EQ(p.rect.height, page_height * p.scale_y);
        } else {
          ASSERT_TRUE(p.rect.width == width || p.rect.height == height);
        }
      }
    }
  }
}

TEST(FirstWindowSize, TheLargestMultipleOf640By480ThatFits) {
  EXPECT_EQ(FirstWindowSize(1920, 1050), (WindowSize{1280, 960}));
  EXPECT_EQ(FirstWindowSize(1366, 740), (WindowSize{640, 480}));
  EXPECT_EQ(FirstWindowSize(3840, 2100), (WindowSize{2560, 1920}));
  EXPECT_EQ(FirstWindowSize(500, 400), (WindowSize{640, 480}));
}

// --- blink --------------------------------------------------------------------

TEST(BlinkClock, CursorEveryEightRetracesTextEverySixteen) {
  constexpr long long kFrameNs = 1000000000LL / 60;
  EXPECT_EQ(BlinkPhasesAt(0), (BlinkPhases{BlinkPhase::On, BlinkPhase::On}));
  EXPECT_EQ(BlinkPhasesAt(8 * kFrameNs - 1000), (BlinkPhases{BlinkPhase::On, BlinkPhase::On}));
  EXPECT_EQ(BlinkPhasesAt(8 * kFrameNs + 1000), (BlinkPhases{BlinkPhase::Off, BlinkPhase::On}));
  EXPECT_EQ(BlinkPhasesAt(16 * kFrameNs + 1000), (BlinkPhases{BlinkPhase::On, BlinkPhase::Off}));
  EXPECT_EQ(BlinkPhasesAt(24 * kFrameNs + 1000), (BlinkPhases{BlinkPhase::Off, BlinkPhase::Off}));
  EXPECT_EQ(BlinkPhasesAt(32 * kFrameNs + 1000), (BlinkPhases{BlinkPhase::On, BlinkPhase::On}));

  EXPECT_EQ(NextBlinkChangeNs(0, Blinking::Nothing), -1);
  EXPECT_EQ(NextBlinkChangeNs(0, Blinking::Cursor), 133333334);
  EXPECT_EQ(NextBlinkChangeNs(0, Blinking::Text), 266666667);
  EXPECT_EQ(NextBlinkChangeNs(200000000, Blinking::CursorAndText), 266666667);
  // The moment named is the change itself: the phase differs there.
  const long long change = NextBlinkChangeNs(100000000, Blinking::Cursor);
  EXPECT_NE(BlinkPhasesAt(change).cursor, BlinkPhasesAt(change - 1).cursor);
}

// --- the composer -------------------------------------------------------------

// A character generator whose every glyph row differs from its neighbours'
// and from the same row of the other glyphs nearby, so a wrong row, code
// or bit order shows.
struct TestGlyphs {
  GlyphRows16 rows[256];
  TestGlyphs() {
    for (int code = 0; code < 256; ++code) {
      for (int line = 0; line < 16; ++line) rows[code][line] = static_cast<std::uint8_t>(code * 7 + line * 29 + 1);
    }
  }
};
const TestGlyphs kTestGlyphs;

machine::TextPage BlankPage(int columns = 80) {
  machine::TextPage page{};
  for (auto& row : page.cells) {
    for (auto& cell : row) cell = {' ', 0x07};
  }
  page.cursor_row = 1;
  page.cursor_column = 1;
  page.cursor_visibility = machine::CursorVisibility::Hidden;
  page.cursor_shape = machine::CursorShape::Underline;
  page.columns = static_cast<std::uint8_t>(columns);
  return page;
}

enum class Mark { None, Underline, HalfBlock };

// What a cell must show: its glyph in the foreground on the background,
// every pixel `pixel_width` wide, and the cursor mark's lines.
struct ExpectedCell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool glyph_hidden = false;
  Mark mark = Mark::None;
};

// Compares one cell of `frame` with what it must show; the first wrong
// pixel is reported.
::testing::AssertionResult CellShows(const PixelFrame& frame, int row, int column, int cell_width,
                                     ExpectedCell cell) {
  const Argb foreground = ArgbOf(kPcPalette[cell.attribute & 15]);
  const Argb background = ArgbOf(kPcPalette[(cell.attribute >> 4) & 7]);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < cell_width; ++x) {
      const int glyph_bit = 7 - x * 8 / cell_width;
      bool lit = !cell.glyph_hidden && ((kTestGlyphs.rows[cell.character][line] >> glyph_bit) & 1);
      if (cell.mark == Mark::Underline && (line == 13 || line == 14)) lit = true;
      if (cell.mark == Mark::HalfBlock && line >= 8) lit = true;
      const Argb want = lit ? foreground : background;
      const Argb got = frame.at(column * cell_width + x, row * 16 + line);
      if (got != want) {
        std::ostringstream out;
        out << "cell row " << row + 1 << " column " << column + 1 << ": pixel (" << x << ", " << line << ") is "
            << std::hex << got << ", expected " << want;
        return ::testing::AssertionFailure() << out.str();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PictureComposer, TextCellsAreTheirGlyphsInTheirColours) {
  machine::TextPage page = BlankPage();
  page.cells[0][0] = {'A', 0x1E};          // yellow on blue
  page.cells[11][28] = {'E', 0x71};        // the menu's blue letter on light grey
  page.cells[24][79] = {205, 0x4F};        // ═ white on red, the last cell
  page.cells[5][5] = {132, 0x70};          // ä black on light grey
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawText(page, {});
  const PixelFrame& frame = composer.frame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const machine::Cell& cell = page.cells[row][column];
      ASSERT_TRUE(CellShows(frame, row, column, 8, {cell.character, cell.attribute}));
    }
  }
  EXPECT_EQ(composer.blinking(), Blinking::Nothing);
}

TEST(PictureComposer, FortyColumnsDrawEveryGlyphPixelTwoPixelsWide) {
  machine::TextPage page = BlankPage(40);
  page.cells[0][0] = {'B', 0x0F};
  page.cells[24][39] = {'Z', 0x2E};
  page.cells[12][20] = {219, 0x04};  // █
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawText(page, {});
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 40; ++column) {
      const machine::Cell& cell = page.cells[row][column];
      ASSERT_TRUE(CellShows(composer.frame(), row, column, 16, {cell.character, cell.attribute}));
    }
  }
  // Back to 80 columns: every cell anew, 8 pixels wide.
  machine::TextPage wide = BlankPage(80);
  wide.cells[0][1] = {'C', 0x0A};
  composer.DrawText(wide, {});
  EXPECT_TRUE(CellShows(composer.frame(), 0, 0, 8, {' ', 0x07}));
  EXPECT_TRUE(CellShows(composer.frame(), 0, 1, 8, {'C', 0x0A}));
  EXPECT_TRUE(CellShows(composer.frame(), 24, 79, 8, {' ', 0x07}));
}

TEST(PictureComposer, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase) {
  machine::TextPage page = BlankPage();
  page.cells[2][4] = {'X', 0x9E};  // blinking yellow on blue: 0x80 | 0x1E
  page.cells[2][5] = {'Y', 0x1E};  // the same colours, steady
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawText(page, {BlinkPhase::On, BlinkPhase::On});
  EXPECT_TRUE(CellShows(composer.frame(), 2, 4, 8, {'X', 0x9E}));
  EXPECT_EQ(composer.blinking(), Blinking::Text);
  composer.TakeRedrawn();
  composer.DrawText(page, {BlinkPhase::On, BlinkPhase::Off});
  EXPECT_TRUE(CellShows(composer.frame(), 2, 4, 8, {'X', 0x9E, true}));
  EXPECT_TRUE(CellShows(composer.frame(), 2, 5, 8, {'Y', 0x1E}));
  // Only the blinking cell was drawn again.
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{32, 32, 8, 16}));
}

TEST(PictureComposer, TheCursorMarkInItsShapeAndPhase) {
  machine::TextPage page = BlankPage();
  page.cells[21][37] = {'e', 0x70};
  page.cursor_row = 22;
  page.cursor_column = 38;
  PictureComposer composer(kTestGlyphs.rows);

  struct Case {
    const char* what;
    machine::CursorVisibility visibility;
    machine::CursorShape shape;
    BlinkPhase cursor_phase;
    Mark mark;
    Blinking blinking;
  };
  const Case cases[] = {
      {"hidden", machine::CursorVisibility::Hidden, machine::CursorShape::Underline, BlinkPhase::On, Mark::None,
       Blinking::Nothing},
      {"underline", machine::CursorVisibility::Shown, machine::CursorShape::Underline, BlinkPhase::On,
       Mark::Underline, Blinking::Cursor},
      {"underline, off phase", machine::CursorVisibility::Shown, machine::CursorShape::Underline, BlinkPhase::Off,
       Mark::None, Blinking::Cursor},
      {"half block (insert mode)", machine::CursorVisibility::Shown, machine::CursorShape::HalfBlock,
       BlinkPhase::On, Mark::HalfBlock, Blinking::Cursor},
  };
  for (const Case& c : cases) {
    page.cursor_visibility = c.visibility;
    page.cursor_shape = c.shape;
    composer.DrawText(page, {c.cursor_phase, BlinkPhase::On});
    EXPECT_TRUE(CellShows(composer.frame(), 21, 37, 8, {'e', 0x70, false, c.mark})) << c.what;
    EXPECT_TRUE(CellShows(composer.frame(), 21, 38, 8, {' ', 0x07})) << c.what;
    EXPECT_EQ(composer.blinking(), c.blinking) << c.what;
  }
  // A moved cursor redraws the cell it left and the one it came to.
  page.cursor_shape = machine::CursorShape::Underline;
  composer.DrawText(page, {});
  composer.TakeRedrawn();
  page.cursor_column = 40;
  composer.DrawText(page, {});
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{37 * 8, 21 * 16, 3 * 8, 16}));
  EXPECT_TRUE(CellShows(composer.frame(), 21, 37, 8, {'e', 0x70}));
  EXPECT_TRUE(CellShows(composer.frame(), 21, 39, 8, {' ', 0x07, false, Mark::Underline}));
}

TEST(PictureComposer, RedrawsOnlyTheCellsThatChanged) {
  machine::TextPage page = BlankPage();
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawText(page, {});
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{0, 0, 640, 400}));
  composer.DrawText(page, {});
  EXPECT_TRUE(composer.TakeRedrawn().Empty());
  page.cells[9][3] = {'q', 0x07};
  page.cells[10][70] = {'r', 0x07};
  composer.DrawText(page, {});
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{3 * 8, 9 * 16, 68 * 8, 2 * 16}));
  EXPECT_TRUE(CellShows(composer.frame(), 9, 3, 8, {'q', 0x07}));
  EXPECT_TRUE(CellShows(composer.frame(), 10, 70, 8, {'r', 0x07}));
}

// A graphics page of the machine's shape: 640 bytes a row whatever the mode.
struct TestPage {
  int width, height;
  std::vector<std::uint8_t> attributes = std::vector<std::uint8_t>(640 * 350, 0);
  std::array<Rgb, 16> colours;
  TestPage(int w, int h) : width(w), height(h) {
    for (int i = 0; i < 16; ++i) colours[i] = kPcPalette[i];
  }
  std::uint8_t& at(int x, int y) { return attributes[static_cast<std::size_t>(y) * 640 + x]; }
  GraphicsPicture picture() const { return {width, height, 640, attributes.data(), colours}; }
};

::testing::AssertionResult FrameShowsPage(const PixelFrame& frame, const TestPage& page) {
  if (frame.width != page.width || frame.height != page.height) {
    return ::testing::AssertionFailure() << "frame " << frame.width << " x " << frame.height;
  }
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const Argb want = ArgbOf(page.colours[page.attributes[static_cast<std::size_t>(y) * 640 + x] & 15]);
      if (frame.at(x, y) != want) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << frame.at(x, y)
                                             << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PictureComposer, GraphicsPagesPixelForPixelThroughThePalette) {
  for (const auto& [width, height] : {std::pair{640, 350}, {320, 200}}) {
    TestPage page(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) page.at(x, y) = static_cast<std::uint8_t>((x / 3 + y * 5) % 16);
    }
    // Beyond the page's width the row holds other bytes; they must not show.
    if (width == 320) page.at(321, 0) = 15;
    PictureComposer composer(kTestGlyphs.rows);
    composer.DrawGraphics(page.picture());
    EXPECT_TRUE(FrameShowsPage(composer.frame(), page)) << width;
    EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{0, 0, width, height}));
    EXPECT_EQ(composer.blinking(), Blinking::Nothing);
  }
}

TEST(PictureComposer, APaletteChangeRecoloursEveryPixelOfItsAttributeAtOnce) {
  TestPage page(640, 350);
  page.at(10, 20) = 3;
  page.at(600, 300) = 3;
  page.at(300, 100) = 4;
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawGraphics(page.picture());
  composer.TakeRedrawn();
  page.colours[3] = {0xFF, 0x55, 0x55};  // PALETTE 3, 60
  composer.DrawGraphics(page.picture());
  EXPECT_TRUE(FrameShowsPage(composer.frame(), page));
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{10, 20, 591, 281}));
  // Palette entry 0 is the background of the whole page.
  page.colours[0] = {0x00, 0x00, 0xAA};
  composer.DrawGraphics(page.picture());
  EXPECT_TRUE(FrameShowsPage(composer.frame(), page));
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{0, 0, 640, 350}));
}

TEST(PictureComposer, PixelChangesRedrawTheirRectangleAndModeChangesEverything) {
  TestPage page(640, 350);
  PictureComposer composer(kTestGlyphs.rows);
  composer.DrawGraphics(page.picture());
  composer.TakeRedrawn();
  page.at(100, 50) = 14;
  page.at(102, 60) = 14;
  composer.DrawGraphics(page.picture());
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{100, 50, 3, 11}));
  EXPECT_TRUE(FrameShowsPage(composer.frame(), page));

  // To the text mode and back: the frame is the text screen, then the page.
  composer.DrawText(BlankPage(), {});
  EXPECT_EQ(composer.frame().width, 640);
  EXPECT_EQ(composer.frame().height, 400);
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{0, 0, 640, 400}));
  composer.DrawGraphics(page.picture());
  EXPECT_TRUE(FrameShowsPage(composer.frame(), page));
  EXPECT_EQ(composer.TakeRedrawn(), (PixelArea{0, 0, 640, 350}));
}

}  // namespace
}  // namespace tavolin::frontend
