// Rows of the main program's text pages. Every page is black on white with a
// few rows in blue (commands, examples) or red (exercises), the colour roles
// of the page kit; a page is a table of rows, each printed in its role and
// ended with a line end, so that the colour is switched only where the role
// changes, as the pages were written.
#pragma once

#include <span>
#include <string_view>

#include "runtime/page_kit.h"
#include "runtime/text_console.h"

namespace tavolin::menu {

struct PageRow {
  std::string_view text;  // empty: just a line end
  TextRole role = TextRole::Explanation;
};

// Prints `rows` from the cursor on, starting and ending in black.
void PrintRows(TextConsole& con, std::span<const PageRow> rows);

}  // namespace tavolin::menu
