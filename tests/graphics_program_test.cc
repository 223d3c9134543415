// Course programs on the graphics screen, run through the headless driver:
// a user starts them, waits, presses keys, and looks at the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/driver/course_run.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::Key;
using testing::RunOptions;

RunOptions Probe(std::string_view what) {
  RunOptions options;
  options.program_folder = TAVOLIN_TEST_HELPER_FOLDER;
  options.environment = {{"GRAPHICS_PROBE", std::string(what)}};
  return options;
}

// The cell of text row `row`, column `column` of a mode 9 page as rows of
// '#' (attribute `ink`) and '.'.
std::string Cell(CourseRun& run, int row, int column, int height, std::uint8_t ink) {
  std::string out;
  for (int y = (row - 1) * height; y < row * height; ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) out += run.Pixel(x, y) == ink ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(GraphicsProgram, DriftingCirclesRunUntilAKeyAndTheTextModeComesBack) {
  CourseRun run("graphics_probe", Probe("circles"));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 9);
  EXPECT_EQ(run.PaletteEntry(1), 46);
  EXPECT_EQ(run.RowText(1), "KREISE");
  // The arcs: the first circle's lower right quarter starts at (352, 4).
  EXPECT_EQ(run.Pixel(352, 4), 1);
  EXPECT_FALSE(run.PixelsWith(1).empty());
  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.DisplayMode(), 0);
  EXPECT_EQ(run.Columns(), 80);
}

TEST(GraphicsProgram, TheFilledCircleAndItsCaptionStandOnThePage) {
  CourseRun run("graphics_probe", Probe("picture"));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 9);
  // The caption in white: a K is a glyph of the 8 x 14 cell, never blank.
  EXPECT_NE(Cell(run, 1, 1, 14, 15).find('#'), std::string::npos);
  std::string blank;
  for (int i = 0; i < 14; ++i) blank += "........\n";
  EXPECT_EQ(Cell(run, 1, 6, 14, 15), blank);
  EXPECT_EQ(run.Pixel(100, 200), 1);
  EXPECT_EQ(run.PaletteEntry(1), 45);
  // The fill reaches the outline on every side and stops there.
  EXPECT_EQ(run.Pixel(320, 175), 3);
  EXPECT_EQ(run.Pixel(245, 175), 1);
  EXPECT_EQ(run.Pixel(246, 175), 3);
  EXPECT_EQ(run.Pixel(244, 175), 0);
  EXPECT_EQ(run.Pixel(320, 120), 1);
  EXPECT_EQ(run.Pixel(320, 121), 3);
  EXPECT_EQ(run.Pixel(320, 119), 0);
  // The prompt of row 24 is drawn too.
  EXPECT_EQ(run.RowText(24), "weiter mit -ENTER-");
  EXPECT_NE(Cell(run, 24, 1, 14, 15).find('#'), std::string::npos);
  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 0);
  EXPECT_EQ(run.Columns(), 80);
  run.Press(Key::Enter);
  EXPECT_TRUE(run.WaitForEnd());
}

TEST(GraphicsProgram, TheTickerStepMovesTheBandAndTheTextModeHas40ColumnsUntilWidth80) {
  CourseRun run("graphics_probe", Probe("ticker"));
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 7);
  EXPECT_EQ(run.Columns(), 40);
  // The A printed in column 39 now stands in column 38; column 39 is empty.
  EXPECT_NE(Cell(run, 15, 38, 8, 15).find('#'), std::string::npos);
  for (int y = 111; y <= 119; ++y) {
    for (int x = 304; x < 320; ++x) ASSERT_EQ(run.Pixel(x, y), 0) << x << "," << y;
  }
  // The bars stay where they were drawn.
  EXPECT_EQ(run.Pixel(0, 108), 1);
  EXPECT_EQ(run.Pixel(319, 122), 1);
  EXPECT_EQ(run.Pixel(5, 111), 0);
  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.DisplayMode(), 0);
  EXPECT_EQ(run.Columns(), 40);
  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Columns(), 80);
  EXPECT_EQ(run.Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(run.Attribute(1, 1), 7);
  run.Press(Key::Enter);
  EXPECT_TRUE(run.WaitForEnd());
}

}  // namespace
}  // namespace tavolin
