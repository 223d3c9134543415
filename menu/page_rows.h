// Rows of the main program's text pages. Every page is black on white with a
// few rows in blue (commands, examples) or red (exercises); a page is a table
// of rows, each printed with its ink and ended with a line end, so that the
// colour is switched only where the ink changes, as the pages were written.
#pragma once

#include <span>
#include <string_view>

#include "runtime/text_console.h"

namespace tavolin::menu {

// Foreground colours on the white (15) background of every page.
enum class Ink { Black = 0, Blue = 1, Red = 4 };
inline constexpr int kPageBackground = 15;

void SetInk(TextConsole& con, Ink ink);

struct PageRow {
  std::string_view text;  // empty: just a line end
  Ink ink = Ink::Black;
};

// Prints `rows` from the cursor on, starting and ending in black.
void PrintRows(TextConsole& con, std::span<const PageRow> rows);

// A title between two rows of asterisks: a blank, `stars` asterisks, a blank.
void PrintStarBox(TextConsole& con, int stars, std::string_view title_row);

}  // namespace tavolin::menu
