#include "menu/page_rows.h"

#include "runtime/text.h"

namespace tavolin::menu {

void SetInk(TextConsole& con, Ink ink) { con.Color(static_cast<int>(ink), kPageBackground); }

void PrintRows(TextConsole& con, std::span<const PageRow> rows) {
  Ink current = Ink::Black;
  for (const PageRow& row : rows) {
    if (row.ink != current) {
      current = row.ink;
      SetInk(con, current);
    }
    PrintRow(con, row.text);
  }
  if (current != Ink::Black) SetInk(con, Ink::Black);
}

void PrintStarBox(TextConsole& con, int stars, std::string_view title_row) {
  const std::string edge = " " + Repeat("*", stars) + " ";
  PrintRow(con, edge);
  PrintRow(con, title_row);
  PrintRow(con, edge);
}

}  // namespace tavolin::menu
