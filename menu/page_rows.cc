#include "menu/page_rows.h"

namespace tavolin::menu {

void PrintRows(TextConsole& con, std::span<const PageRow> rows) {
  TextRole current = TextRole::Explanation;
  for (const PageRow& row : rows) {
    if (row.role != current) {
      current = row.role;
      SetRole(con, current);
    }
    PrintRow(con, row.text);
  }
  if (current != TextRole::Explanation) SetRole(con, TextRole::Explanation);
}

}  // namespace tavolin::menu
