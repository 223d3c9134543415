// The graphics screen as BASIC's graphics statements use it, on a machine of
// its own: the EGA's modes 1, 2, 7, 8 and 9 with their pages, colours and
// text grids; LINE's style, CIRCLE's arcs and aspect, PAINT's tiles, GET and
// PUT in BASIC's array bytes, VIEW, WINDOW, PMAP, POINT and DRAW. What they
// did is read from the machine's graphics memory; small figures are
// compared as pictures, one character per pixel ('.' for attribute 0, the
// attribute's hexadecimal digit otherwise).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "machine/glyphs.h"
#include "machine/graphics_memory.h"
#include "machine/text_memory.h"
#include "machine/video_changes.h"
#include "runtime/graphics_screen.h"
#include "tests/page_pixels.h"

namespace tavolin {
namespace {

using machine::GraphicsMemory;
using machine::Machine;
using machine::PixelRect;
using machine::VideoPart;

constexpr double kPi = 3.14159265358979323846;

class GraphicsModes : public ::testing::Test {
 protected:
  std::unique_ptr<Machine> machine_ = Machine::Create();
  TextConsole console_{*machine_, LineEditStyle::Buffer};
  GraphicsScreen screen_{console_};

  // The visual page's pixels from (x0, y0) to (x1, y1), both included.
  std::string Picture(int x0, int y0, int x1, int y1) {
    return testing::pixels::PixelPicture(*machine_, x0, y0, x1, y1);
  }
  std::uint8_t Pixel(int x, int y) {
    Machine::Lock lock(*machine_);
    return GraphicsMemory(lock).Pixel(x, y);
  }
  // Every pixel of the visual page with `attribute`.
  std::vector<std::pair<int, int>> With(std::uint8_t attribute) {
    Machine::Lock lock(*machine_);
    GraphicsMemory memory(lock);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < memory.mode().height_px; ++y) {
      for (int x = 0; x < memory.mode().width_px; ++x) {
        if (memory.Pixel(x, y) == attribute) out.emplace_back(x, y);
      }
    }
    return out;
  }
  PixelRect Extent(std::uint8_t attribute) {
    const auto pixels = With(attribute);
    if (pixels.empty()) return {};
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (const auto& [x, y] : pixels) {
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
  }
  std::uint8_t PaletteEntry(int attribute) {
    Machine::Lock lock(*machine_);
    return GraphicsMemory(lock).Palette(attribute);
  }
  std::vector<int> Palette(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(PaletteEntry(i));
    return out;
  }
  machine::VideoChanges TakeChanges() {
    Machine::Lock lock(*machine_);
    return machine::TakeVideoChanges(lock);
  }
  int Columns() {
    Machine::Lock lock(*machine_);
    return machine::TextMemory(lock).Columns();
  }
  // The text cell as '#' (attribute `ink`), '.' (0) and '?' (anything else).
  std::string CellPicture(int row, int column, std::uint8_t ink) {
    return testing::pixels::CellPicture(*machine_, row, column, ink);
  }
  static std::string GlyphPicture(int height, std::uint8_t code) { return testing::pixels::GlyphPicture(height, code); }
};

// --- modes, text grids, pages ------------------------------------------------------

TEST_F(GraphicsModes, EachModeHasItsPageTextGridColoursAndCentre) {
  const struct {
    int mode;
    int width, height, columns, cell_height;
    int foreground;
    std::vector<int> first_entries;  // of the default palette
    PagePoint centre;
  } cases[] = {
      {1, 320, 200, 40, 8, 3, {0, 59, 61, 63}, {160, 100}},
      {2, 640, 200, 80, 8, 1, {0, 63}, {320, 100}},
      {7, 320, 200, 40, 8, 15, {0, 1, 2, 3, 4, 5, 20, 7}, {160, 100}},
      {8, 640, 200, 80, 8, 15, {0, 1, 2, 3, 4, 5, 20, 7}, {320, 100}},
      {9, 640, 350, 80, 14, 15, {0, 1, 2, 3, 4, 5, 20, 7}, {320, 175}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    const machine::ModeInfo& info = screen_.mode_info();
    EXPECT_EQ(info.width_px, c.width);
    EXPECT_EQ(info.height_px, c.height);
    EXPECT_EQ(Columns(), c.columns);
    EXPECT_EQ(screen_.foreground(), c.foreground);
    EXPECT_EQ(Palette(static_cast<int>(c.first_entries.size())), c.first_entries);
    EXPECT_EQ(screen_.last_point(), c.centre);
    // Text goes into the mode's cells, in its foreground; the last column
    // is the grid's.
    console_.Locate(2, c.columns);
    console_.Print("\xDB");  // █
    std::string full;
    for (int i = 0; i < c.cell_height; ++i) full += "########\n";
    EXPECT_EQ(CellPicture(2, c.columns, static_cast<std::uint8_t>(c.foreground)), full);
    EXPECT_EQ(Pixel((c.columns - 1) * 8 - 1, c.cell_height), 0);
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    EXPECT_EQ(Columns(), c.columns);  // the text mode keeps the mode's width
  }
}

TEST_F(GraphicsModes, WidthSwitchesBetweenTheTwoModesOfAPairAndMode9HasNoOther) {
  const struct {
    int from;
    int columns;
    int to;
  } cases[] = {{1, 80, 2}, {2, 40, 1}, {7, 80, 8}, {8, 40, 7}, {7, 40, 7}, {8, 80, 8}};
  for (const auto& c : cases) {
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(c.from), ModeResult::Done);
    screen_.Pset({3, 3}, 1);
    EXPECT_EQ(screen_.Width(c.columns), ModeResult::Done);
    EXPECT_EQ(screen_.mode(), c.to) << c.from << " WIDTH " << c.columns;
    // A switch clears the page; the same width leaves it.
    EXPECT_EQ(Pixel(3, 3), c.from == c.to ? 1 : 0) << c.from << " WIDTH " << c.columns;
  }
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  EXPECT_EQ(screen_.Width(40), ModeResult::Refused);
  EXPECT_EQ(screen_.mode(), 9);
}

TEST_F(GraphicsModes, DrawingGoesToTheActivePageAndTheDisplayShowsTheVisualOne) {
  const struct {
    int mode;
    int pages;
  } cases[] = {{7, 8}, {8, 4}, {9, 2}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    EXPECT_EQ(screen_.Pages(c.pages, 0), ModeResult::Refused);
    EXPECT_EQ(screen_.Pages(0, c.pages), ModeResult::Refused);
    EXPECT_EQ(screen_.Pages(-1, 0), ModeResult::Refused);
    const int last = c.pages - 1;
    ASSERT_EQ(screen_.Pages(last, 0), ModeResult::Done);
    TakeChanges();
    screen_.Line({10, 50}, {20, 52}, 1, LineShape::FilledBox);
    console_.Locate(1, 1);
    console_.Print("X");
    if (last > 0) {
      // Nothing of it shows, and the display is told of no pixel.
      EXPECT_EQ(Pixel(10, 50), 0);
      EXPECT_FALSE(TakeChanges().Has(VideoPart::Pixels));
      ASSERT_EQ(screen_.Pages(0, last), ModeResult::Done);
      const machine::VideoChanges changes = TakeChanges();
      EXPECT_EQ(changes.ChangedPixels(),
                (PixelRect{0, 0, screen_.mode_info().width_px, screen_.mode_info().height_px}));
    }
    EXPECT_EQ(Picture(9, 50, 21, 53), ".11111111111.\n.11111111111.\n.11111111111.\n.............\n");
    EXPECT_EQ(CellPicture(1, 1, static_cast<std::uint8_t>(screen_.foreground() & (screen_.mode_info().attributes - 1))),
              GlyphPicture(screen_.mode_info().cell_height_px, 'X'));
    // The page drawn on now is page 0 again, not shown.
    screen_.Pset({60, 60}, 1);
    EXPECT_EQ(Pixel(60, 60), last > 0 ? 0 : 1);
  }
}

TEST_F(GraphicsModes, TheTextModeHasEightPagesWrittenUnseenAndShownWhole) {
  console_.Print("null");
  ASSERT_EQ(screen_.Pages(2, 0), ModeResult::Done);
  TakeChanges();
  console_.Locate(1, 1);
  console_.Print("zwei");
  // Page 0 is shown as it was, and the display is told of no row.
  EXPECT_FALSE(TakeChanges().Has(VideoPart::TextCells));
  const auto shown_text = [&] {
    Machine::Lock lock(*machine_);
    const machine::TextPage& page = machine::TextMemory(lock).Page();
    std::string row;
    for (int column = 1; column <= 4; ++column) row += static_cast<char>(page.at(1, column).character);
    return row;
  };
  EXPECT_EQ(shown_text(), "null");
  ASSERT_EQ(screen_.Pages(2, 2), ModeResult::Done);
  EXPECT_EQ(shown_text(), "zwei");
  EXPECT_TRUE(TakeChanges().RowChanged(25));  // every row anew
  ASSERT_EQ(screen_.Pcopy(0, 2), ModeResult::Done);  // onto the page shown
  EXPECT_EQ(shown_text(), "null");
  EXPECT_EQ(screen_.Pages(8, 0), ModeResult::Refused);
  // A new mode starts on page 0 with every page blank.
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  EXPECT_EQ(screen_.visual_page(), 0);
  ASSERT_EQ(screen_.Pages(2, 2), ModeResult::Done);
  EXPECT_EQ(shown_text(), "    ");
}

TEST_F(GraphicsModes, AttributesAreTakenWithinTheModesBits) {
  ASSERT_EQ(screen_.Screen(1), ModeResult::Done);
  screen_.Pset({0, 0}, 7);   // 7 AND 3
  screen_.Pset({1, 0});      // the foreground 3
  ASSERT_EQ(screen_.Screen(2), ModeResult::Done);
  screen_.Pset({0, 0}, 2);   // 2 AND 1
  screen_.Pset({1, 0}, 3);
  screen_.Pset({2, 0});      // the foreground 1
  EXPECT_EQ(Picture(0, 0, 2, 0), ".11\n");
}

// --- colours ---------------------------------------------------------------------------

TEST_F(GraphicsModes, PaletteTakesTheModesColourNumbers) {
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  EXPECT_EQ(screen_.SetPaletteEntry(3, 6), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(3), 20);  // brown, as a 16-colour monitor shows colour 6
  EXPECT_EQ(screen_.SetPaletteEntry(0, 9), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(0), 57);
  EXPECT_EQ(screen_.SetPaletteEntry(3, 16), ModeResult::Refused);
  EXPECT_EQ(screen_.SetPaletteEntry(16, 1), ModeResult::Refused);
  EXPECT_EQ(PaletteEntry(3), 20);

  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  EXPECT_EQ(screen_.SetPaletteEntry(3, 6), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(3), 6);  // the EGA's own colour 6
  EXPECT_EQ(screen_.SetPaletteEntry(15, 63), ModeResult::Done);
  EXPECT_EQ(screen_.SetPaletteEntry(15, 64), ModeResult::Refused);

  ASSERT_EQ(screen_.Screen(1), ModeResult::Done);
  EXPECT_EQ(screen_.SetPaletteEntry(3, 4), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(3), 4);
  EXPECT_EQ(screen_.SetPaletteEntry(4, 4), ModeResult::Refused);

  // USING: one entry per attribute, -1 keeps one; too few or a bad colour
  // changes nothing.
  const std::vector<int> colours = {1, -1, 14, 2};
  EXPECT_EQ(screen_.PaletteUsing(colours), ModeResult::Done);
  EXPECT_EQ(Palette(4), (std::vector<int>{1, 59, 62, 2}));
  const std::vector<int> short_list = {5, 5, 5};
  EXPECT_EQ(screen_.PaletteUsing(short_list), ModeResult::Refused);
  const std::vector<int> bad = {5, 5, 5, -2};
  EXPECT_EQ(screen_.PaletteUsing(bad), ModeResult::Refused);
  EXPECT_EQ(Palette(4), (std::vector<int>{1, 59, 62, 2}));
  screen_.DefaultPalette();
  EXPECT_EQ(Palette(4), (std::vector<int>{0, 59, 61, 63}));
}

TEST_F(GraphicsModes, ColorInEachGraphicsMode) {
  ASSERT_EQ(screen_.Screen(1), ModeResult::Done);
  EXPECT_EQ(screen_.Color(1, 0), ModeResult::Done);  // blue background, green, red, brown
  EXPECT_EQ(Palette(4), (std::vector<int>{1, 2, 4, 20}));
  EXPECT_EQ(screen_.Color(std::nullopt, 1), ModeResult::Done);  // cyan, magenta, white
  EXPECT_EQ(Palette(4), (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(screen_.Color(16, std::nullopt), ModeResult::Refused);
  EXPECT_EQ(screen_.foreground(), 3);

  ASSERT_EQ(screen_.Screen(2), ModeResult::Done);
  EXPECT_EQ(screen_.Color(1, 0), ModeResult::Refused);

  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  EXPECT_EQ(screen_.Color(4, 6), ModeResult::Done);
  EXPECT_EQ(screen_.foreground(), 4);
  EXPECT_EQ(PaletteEntry(0), 20);
  EXPECT_EQ(screen_.Color(std::nullopt, 1), ModeResult::Done);  // the foreground stays
  EXPECT_EQ(screen_.foreground(), 4);
  EXPECT_EQ(PaletteEntry(0), 1);
  EXPECT_EQ(screen_.Color(2, std::nullopt), ModeResult::Done);  // the background stays
  EXPECT_EQ(PaletteEntry(0), 1);
  EXPECT_EQ(screen_.Color(std::nullopt, 16), ModeResult::Refused);
  console_.Print("A");
  EXPECT_EQ(CellPicture(1, 1, 2), GlyphPicture(8, 'A'));

  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  EXPECT_EQ(screen_.Color(14, 63), ModeResult::Done);
  EXPECT_EQ(PaletteEntry(0), 63);
  EXPECT_EQ(screen_.Color(14, 64), ModeResult::Refused);
}

// --- LINE, CIRCLE, PAINT ------------------------------------------------------------

TEST_F(GraphicsModes, LineStylesDrawTheirBitsFromBit15AlongTheLineAndRoundTheBox) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  screen_.Line({0, 0}, {19, 0}, 1, LineShape::Line, 0xF0F0);
  screen_.Line({0, 2}, {19, 2}, 2, LineShape::Line, 0x8001);
  screen_.Line({0, 4}, {5, 6}, 3, LineShape::Box, 0xAAAA);   // 18 pixels round: top, right, bottom, left
  screen_.Line({10, 4}, {13, 6}, 4, LineShape::FilledBox, 0x0000);  // a filled box has no style
  EXPECT_EQ(Picture(0, 0, 19, 6),
            "1111....1111....1111\n"
            "....................\n"
            "2..............22...\n"
            "....................\n"
            "3.3.33....4444......\n"
            "3.........4444......\n"
            "3.3.33....4444......\n");
}

TEST_F(GraphicsModes, CircleArcsRunCounterclockwiseAndNegativeAnglesDrawTheRadii) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  // The upper right quarter of a circle of radius 4 and aspect 1.
  ASSERT_EQ(screen_.Circle({10, 10}, 4.0, 1, {0.0, kPi / 2, 1.0}), ModeResult::Done);
  EXPECT_EQ(Picture(6, 6, 14, 14),
            "....11...\n"
            "......11.\n"
            ".......1.\n"
            "........1\n"
            "........1\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
  // The same arc from -pi/2 to -pi: the left upper quarter and both radii.
  ASSERT_EQ(screen_.Circle({30, 10}, 4.0, 2, {-kPi / 2, -kPi, 1.0}), ModeResult::Done);
  EXPECT_EQ(Picture(26, 6, 34, 14),
            "...22....\n"
            ".22.2....\n"
            ".2..2....\n"
            "2...2....\n"
            "22222....\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
  // From 3/2 pi round to pi/2: through 0, the right half.
  ASSERT_EQ(screen_.Circle({50, 10}, 4.0, 3, {3 * kPi / 2, kPi / 2, 1.0}), ModeResult::Done);
  const auto right_half = With(3);
  ASSERT_FALSE(right_half.empty());
  for (const auto& [x, y] : right_half) EXPECT_GE(x, 50) << x << "," << y;
  EXPECT_EQ(Extent(3), (PixelRect{50, 6, 5, 9}));
  EXPECT_EQ(screen_.Circle({50, 10}, 4.0, 3, {7.0, std::nullopt, std::nullopt}), ModeResult::Refused);
  EXPECT_EQ(screen_.last_point(), (PagePoint{50, 10}));
}

TEST_F(GraphicsModes, TheAspectSetsTheVerticalRadiusAndAboveOneTheRadiusIsTheVerticalOne) {
  const struct {
    int mode;
    std::optional<double> aspect;
    PixelRect extent;
  } cases[] = {
      {9, std::nullopt, {80, 85, 41, 31}},  // 20 x 0.73 = 15
      {2, std::nullopt, {80, 92, 41, 17}},  // 20 x 5/12 = 8
      {1, std::nullopt, {80, 83, 41, 35}},  // 20 x 5/6 = 17
      {8, 0.5, {80, 90, 41, 21}},
      {7, 2.0, {90, 80, 21, 41}},           // vertical 20, horizontal 10
  };
  for (const auto& c : cases) {
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    ASSERT_EQ(screen_.Circle({100, 100}, 20.0, 1, {std::nullopt, std::nullopt, c.aspect}), ModeResult::Done);
    EXPECT_EQ(Extent(1), c.extent) << "mode " << c.mode;
  }
}

TEST_F(GraphicsModes, PaintTilesFollowTheModesPixelLayoutAlignedToThePage) {
  const struct {
    int mode;
    std::string tile;
    std::string row0, row1;  // pixels x = 8..23 of rows 2 and 3 of the box
  } cases[] = {
      // One bit per pixel: bit 7 is the pixel at x = 8k.
      {2, "\xAA\x0F", "1.1.1.1.1.1.1.1.", "....1111....1111"},
      // Mode 1: two bits per pixel, four pixels per byte.
      {1, "\x1B", ".123.123.123.123", ".123.123.123.123"},
      // The EGA: a byte per plane, plane 0 first; rows of four bytes.
      {7, std::string("\xFF\x00\x00\x00\x80\x80\x80\x80", 8), "1111111111111111", "F.......F......."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    const int border = screen_.mode_info().attributes - 1;
    screen_.Line({7, 1}, {24, 4}, border, LineShape::Box);
    ASSERT_EQ(screen_.Paint({12, 2}, c.tile, border), ModeResult::Done);
    EXPECT_EQ(Picture(8, 2, 23, 3), c.row0 + "\n" + c.row1 + "\n");
    EXPECT_EQ(Pixel(30, 2), 0);  // outside the border nothing
  }
  EXPECT_EQ(screen_.Paint({12, 2}, "", 1), ModeResult::Refused);
  EXPECT_EQ(screen_.Paint({12, 2}, std::string(65, 'x'), 1), ModeResult::Refused);
}

// --- GET and PUT in BASIC's bytes -----------------------------------------------------

TEST_F(GraphicsModes, GetStoresTheWidthInBitsTheHeightAndEachRowsPlanes) {
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  screen_.Pset({100, 50}, 1);   // plane 0
  screen_.Pset({101, 50}, 10);  // planes 1 and 3
  screen_.Pset({102, 51}, 15);
  const auto bytes = screen_.GetArray({100, 50}, {102, 51});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{3, 0, 2, 0,                      // 3 bits wide, 2 high
                                               0x80, 0x40, 0x00, 0x40,          // row 0: planes 0 to 3
                                               0x20, 0x20, 0x20, 0x20}));       // row 1
  EXPECT_EQ(bytes->size(), screen_.ArrayBytes(3, 2));

  ASSERT_EQ(screen_.Screen(1), ModeResult::Done);
  for (int x = 0; x < 5; ++x) screen_.Pset({x, 0}, x % 4);
  const auto packed = screen_.GetArray({0, 0}, {4, 0});
  ASSERT_TRUE(packed);
  // 10 bits wide: two bytes a row, pixel 0 in bits 7 and 6.
  EXPECT_EQ(*packed, (std::vector<std::uint8_t>{10, 0, 1, 0, 0x1B, 0x00}));
  ASSERT_EQ(screen_.Screen(2), ModeResult::Done);
  screen_.Pset({7, 0}, 1);
  screen_.Pset({8, 0}, 1);
  EXPECT_EQ(*screen_.GetArray({0, 0}, {8, 0}), (std::vector<std::uint8_t>{9, 0, 1, 0, 0x01, 0x80}));

  // The size BASIC's array needs: 4 + INT((x * bits + 7) / 8) * planes * y.
  const struct {
    int mode;
    int width, height;
    std::size_t bytes;
  } sizes[] = {{1, 10, 10, 4 + 3 * 10}, {2, 10, 10, 4 + 2 * 10}, {7, 10, 10, 4 + 2 * 4 * 10}, {9, 640, 350, 4 + 80 * 4 * 350}};
  for (const auto& s : sizes) {
    ASSERT_EQ(screen_.Screen(s.mode == 9 ? 7 : 9), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(s.mode), ModeResult::Done);
    EXPECT_EQ(screen_.ArrayBytes(s.width, s.height), s.bytes) << "mode " << s.mode;
  }
  EXPECT_FALSE(screen_.GetArray({600, 0}, {640, 10}));  // not wholly on the page
}

TEST_F(GraphicsModes, PutCombinesTheBlockWithThePageAsEachActionSays) {
  const struct {
    int mode;
    PutAction action;
    std::string row;  // the page row 0..3 after the PUT of block 1 2 3 0 on page 3 3 1 1
  } cases[] = {
      {7, PutAction::Pset, "123."},  {7, PutAction::Preset, "EDCF"}, {7, PutAction::And, "121."},
      {7, PutAction::Or, "3331"},    {7, PutAction::Xor, "2121"},    {1, PutAction::Preset, "21.3"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(c.mode), ModeResult::Done);
    const int block[] = {1, 2, 3, 0};
    for (int x = 0; x < 4; ++x) screen_.Pset({x, 10}, block[x]);
    const auto bytes = screen_.GetArray({0, 10}, {3, 10});
    ASSERT_TRUE(bytes);
    const int page[] = {3, 3, 1, 1};
    for (int x = 0; x < 4; ++x) screen_.Pset({x, 0}, page[x]);
    ASSERT_EQ(screen_.PutArray({0, 0}, *bytes, c.action), ModeResult::Done);
    EXPECT_EQ(Picture(0, 0, 3, 0), c.row + "\n") << "mode " << c.mode << " action " << static_cast<int>(c.action);
  }
  // XOR twice gives the page back; a block that does not fit, or bytes too
  // few for their size, are refused.
  const auto bytes = screen_.GetArray({0, 10}, {3, 10});
  ASSERT_TRUE(bytes);
  ASSERT_EQ(screen_.PutArray({20, 20}, *bytes), ModeResult::Done);
  ASSERT_EQ(screen_.PutArray({20, 20}, *bytes), ModeResult::Done);
  EXPECT_EQ(Picture(20, 20, 23, 20), "....\n");
  EXPECT_EQ(screen_.PutArray({318, 0}, *bytes), ModeResult::Refused);
  const std::vector<std::uint8_t> truncated(bytes->begin(), bytes->end() - 1);
  EXPECT_EQ(screen_.PutArray({0, 0}, truncated), ModeResult::Refused);
}

// --- VIEW, WINDOW, PMAP, POINT --------------------------------------------------------

TEST_F(GraphicsModes, ViewClipsToTheViewportAndCountsFromItsCornerUnlessScreen) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  ASSERT_EQ(screen_.View({12, 11}, {5, 4}, ViewOrigin::Viewport, 1, 2), ModeResult::Done);
  EXPECT_EQ(screen_.last_point(), (PagePoint{4, 4}));  // the viewport's centre
  screen_.Pset({0, 0}, 3);            // the viewport's corner (5, 4)
  screen_.Line({-5, 3}, {20, 3}, 4);  // clipped to the viewport
  EXPECT_EQ(screen_.PointAttribute({0, 0}), 3);
  EXPECT_EQ(screen_.PointAttribute({8, 0}), -1);  // outside the viewport
  const std::string inside = ".2" + std::string(8, '1') + "2.\n";
  EXPECT_EQ(Picture(3, 2, 14, 13), "............\n"
                                   ".2222222222.\n"
                                   ".23" + std::string(7, '1') + "2.\n" +
                                   inside + inside +
                                   ".2" + std::string(8, '4') + "2.\n" +
                                   inside + inside + inside + inside +
                                   ".2222222222.\n"
                                   "............\n");
  // CLS clears the viewport only; the border stays.
  screen_.Cls();
  EXPECT_EQ(Picture(4, 3, 13, 4), "2222222222\n2........2\n");

  ASSERT_EQ(screen_.View({100, 100}, {109, 109}, ViewOrigin::Screen), ModeResult::Done);
  screen_.Pset({100, 100}, 5);
  screen_.Pset({99, 100}, 5);  // off the viewport
  EXPECT_EQ(With(5), (std::vector<std::pair<int, int>>{{100, 100}}));
  EXPECT_EQ(screen_.View({0, 0}, {640, 10}, ViewOrigin::Screen), ModeResult::Refused);
  screen_.ViewOff();
  screen_.Pset({0, 0}, 6);
  EXPECT_EQ(Pixel(0, 0), 6);
}

TEST_F(GraphicsModes, WindowMapsLogicalCoordinatesOntoTheViewport) {
  ASSERT_EQ(screen_.Screen(2), ModeResult::Done);  // 640 x 200
  ASSERT_EQ(screen_.Window(100, 100, 0, 0, WindowAxes::Cartesian), ModeResult::Done);  // the pairs sorted
  screen_.Pset({0, 0});
  screen_.Pset({100, 100});
  screen_.Pset(Point::Of(50, 50));
  EXPECT_EQ(With(1), (std::vector<std::pair<int, int>>{{639, 0}, {320, 100}, {0, 199}}));
  EXPECT_DOUBLE_EQ(screen_.Pmap(50, PmapFunction::LogicalToPhysicalX), 320);
  EXPECT_DOUBLE_EQ(screen_.Pmap(0, PmapFunction::LogicalToPhysicalY), 199);
  EXPECT_DOUBLE_EQ(screen_.Pmap(639, PmapFunction::PhysicalToLogicalX), 100);
  EXPECT_DOUBLE_EQ(screen_.Pmap(199, PmapFunction::PhysicalToLogicalY), 0);
  EXPECT_DOUBLE_EQ(screen_.LastPoint(LastPointPart::LogicalX), 50);
  EXPECT_DOUBLE_EQ(screen_.LastPoint(LastPointPart::PhysicalY), 100);
  // STEP counts in logical units.
  screen_.Pset(StepOf(-25, 25), 0);
  EXPECT_DOUBLE_EQ(screen_.LastPoint(LastPointPart::LogicalY), 75);
  EXPECT_EQ(screen_.last_point(), (PagePoint{160, 50}));
  // The radius counts in x units.
  screen_.Circle(Point::Of(50, 50), 10.0, 1, {std::nullopt, std::nullopt, 1.0});
  EXPECT_EQ(Picture(383, 100, 385, 100), ".1.\n");  // 10 x 639 / 100 pixels each way
  EXPECT_EQ(Picture(320, 35, 320, 37), ".\n1\n.\n");
  ASSERT_EQ(screen_.Window(0, 0, 10, 10, WindowAxes::Screen), ModeResult::Done);
  EXPECT_DOUBLE_EQ(screen_.Pmap(0, PmapFunction::LogicalToPhysicalY), 0);
  EXPECT_EQ(screen_.Window(1, 0, 1, 10, WindowAxes::Screen), ModeResult::Refused);
  // Within a viewport the window spans the viewport.
  ASSERT_EQ(screen_.View({100, 50}, {199, 149}, ViewOrigin::Viewport), ModeResult::Done);
  EXPECT_DOUBLE_EQ(screen_.Pmap(10, PmapFunction::LogicalToPhysicalX), 99);
  screen_.WindowOff();
  EXPECT_DOUBLE_EQ(screen_.Pmap(10, PmapFunction::LogicalToPhysicalX), 10);
}

// --- DRAW --------------------------------------------------------------------------------

// Variables by name ("BOX$") or by VARPTR$'s three characters.
class FakeVariables : public MacroVariables {
 public:
  std::map<std::string, std::string> strings;
  std::map<std::string, double> numbers;
  std::optional<std::string> StringValue(const VariableReference& reference) override {
    const auto it = strings.find(Key(reference));
    if (it == strings.end()) return std::nullopt;
    return it->second;
  }
  std::optional<double> NumberValue(const VariableReference& reference) override {
    const auto it = numbers.find(Key(reference));
    if (it == numbers.end()) return std::nullopt;
    return it->second;
  }

 private:
  static std::string Key(const VariableReference& reference) {
    if (const auto* name = std::get_if<VariableName>(&reference)) return std::string(name->text);
    const auto& pointer = std::get<VariablePointer>(reference);
    return {static_cast<char>(pointer.type), static_cast<char>(pointer.address & 0xFF),
            static_cast<char>(pointer.address >> 8)};
  }
};

TEST_F(GraphicsModes, DrawMovesScalesTurnsAndPrefixes) {
  const struct {
    const char* commands;
    const char* picture;  // pixels (0,0) to (9,5), the pen starting at (2,2)
  } cases[] = {
      {"R3D2L3U2", "..........\n..........\n..1111....\n..1..1....\n..1111....\n..........\n"},
      {"E2", "....1.....\n...1......\n..1.......\n..........\n..........\n..........\n"},
      {"BR2 R2", "..........\n..........\n....111...\n..........\n..........\n..........\n"},
      {"NR2 D2", "..........\n..........\n..111.....\n..1.......\n..1.......\n..........\n"},
      {"S8 R2", "..........\n..........\n..11111...\n..........\n..........\n..........\n"},
      {"A1 R2", "..........\n..1.......\n..1.......\n..........\n..........\n..........\n"},  // 2 x 0.73
      {"TA180 R2", "..........\n..........\n111.......\n..........\n..........\n..........\n"},
      {"TA-90 R2", "..........\n..........\n..1.......\n..1.......\n..........\n..........\n"},
      {"M5,0", ".....1....\n...11.....\n..1.......\n..........\n..........\n..........\n"},
      {"M+3,-2", ".....1....\n...11.....\n..1.......\n..........\n..........\n..........\n"},
      {"C4R1;c2;d1", "..........\n..........\n..42......\n...2......\n..........\n..........\n"},
      {"r 3 ; ; bm 2 , 4 ; u1", "..........\n..........\n..1111....\n..1.......\n..1.......\n..........\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
    screen_.Pset({2, 2}, 0);
    ASSERT_EQ(screen_.Draw(std::string("C1") + c.commands), ModeResult::Done) << c.commands;
    EXPECT_EQ(Picture(0, 0, 9, 5), c.picture) << c.commands;
  }
}

TEST_F(GraphicsModes, DrawTurnsMovesAsTheScreenShowsThem) {
  // Mode 2's pixels are 2.4 times as high as wide: U10 turned by 90 degrees
  // is 24 pixels left, R24 turned is 10 up; TA45 R10 keeps its look too.
  const struct {
    const char* commands;
    PagePoint end;
  } cases[] = {{"A1 U10", {76, 100}}, {"A1 R24", {100, 90}}, {"A3 R24", {100, 110}}, {"A2 U10", {100, 110}},
               {"TA45 R10", {107, 97}}, {"TA90 S8 R12", {100, 90}}};
  for (const auto& c : cases) {
    ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
    ASSERT_EQ(screen_.Screen(2), ModeResult::Done);
    ASSERT_EQ(screen_.Draw(std::string("BM100,100 ") + c.commands), ModeResult::Done) << c.commands;
    EXPECT_EQ(screen_.last_point(), c.end) << c.commands;
  }
}

TEST_F(GraphicsModes, DrawKeepsItsPenAsTheLastPointPaintsAndRunsVariables) {
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  FakeVariables variables;
  variables.strings["BOX$"] = "R4D4L4U4";
  variables.strings[std::string("\x03\x10\x20", 3)] = "BF1P2,1";  // VARPTR$ of a string
  variables.numbers[std::string("\x02\x30\x40", 3)] = 3;          // VARPTR$ of an integer
  variables.numbers["N%"] = 2;
  ASSERT_EQ(screen_.Draw("BM10,10 C1 XBOX$; X\x03\x10\x20", &variables), ModeResult::Done);
  EXPECT_EQ(Picture(10, 10, 14, 14), "11111\n12221\n12221\n12221\n11111\n");
  EXPECT_EQ(screen_.last_point(), (PagePoint{11, 11}));
  // Numbers from variables, and the settings stay for the next DRAW.
  const std::string by_numbers = "BM20,20 S=N%; C=" + std::string("\x02\x30\x40", 3) + " R2";
  ASSERT_EQ(screen_.Draw(by_numbers, &variables), ModeResult::Done);
  ASSERT_EQ(screen_.Draw("R1"), ModeResult::Done);  // half a pixel at scale 2: rounded to one
  EXPECT_EQ(Picture(20, 20, 24, 20), "333..\n");
  EXPECT_EQ(screen_.last_point(), (PagePoint{22, 20}));
  // A new SCREEN starts them afresh.
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  ASSERT_EQ(screen_.Screen(7), ModeResult::Done);
  ASSERT_EQ(screen_.Draw("BM0,0 R1"), ModeResult::Done);
  EXPECT_EQ(Picture(0, 0, 2, 0), "FF.\n");
}

TEST_F(GraphicsModes, DrawRefusesWhatItCannotRead) {
  ASSERT_EQ(screen_.Screen(9), ModeResult::Done);
  FakeVariables variables;
  for (const char* commands : {"Q", "A4", "TA361", "C-1", "S256", "M10", "P1", "XNONE$;", "U=N;", "TB3", "R-"}) {
    EXPECT_EQ(screen_.Draw(commands, &variables), ModeResult::Refused) << commands;
  }
  EXPECT_EQ(screen_.Draw("XA$;"), ModeResult::Refused);  // no variables at all
  // A variable's name is a name, as PLAY reads it: no expression up to the
  // ";", even one the program happens to have a variable for.
  variables.numbers["N%+1"] = 1;
  EXPECT_EQ(screen_.Draw("U=N%+1;", &variables), ModeResult::Refused);
  // A string that runs itself goes no deeper than BASIC's stack.
  variables.strings["A$"] = "R1XA$;";
  EXPECT_EQ(screen_.Draw("BM0,100 XA$;", &variables), ModeResult::Refused);
  // What was drawn before the error stays.
  ASSERT_EQ(screen_.Draw("BM0,0 C2 R2 Q"), ModeResult::Refused);
  EXPECT_EQ(Picture(0, 0, 3, 0), "222.\n");
  ASSERT_EQ(screen_.Screen(0), ModeResult::Done);
  EXPECT_EQ(screen_.Draw("R1"), ModeResult::Refused);  // no graphics page
}

}  // namespace
}  // namespace tavolin
