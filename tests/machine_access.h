// What tests that drive a console directly need of the machine, each a
// single locked step through machine/'s device views.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/bell.h"
#include "machine/keyboard_buffer.h"
#include "machine/machine.h"
#include "machine/text_memory.h"

namespace tavolin::testing {

inline bool PushKey(machine::Machine& machine, std::uint16_t word) {
  machine::Machine::Lock m(machine);
  return machine::KeyboardBuffer(m).Push(word);
}

inline bool KeyboardEmpty(machine::Machine& machine) {
  machine::Machine::Lock m(machine);
  return machine::KeyboardBuffer(m).Empty();
}

inline machine::TextPage PageOf(machine::Machine& machine) {
  machine::Machine::Lock m(machine);
  return machine::TextMemory(m).Page();
}

// Row `row` (1 to 25) of `page`, its first `columns` cells as their
// character codes, the blanks at its end dropped.
inline std::string RowText(const machine::TextPage& page, int row, int columns = machine::kTextColumns) {
  std::string out;
  for (int column = 1; column <= columns; ++column) out += static_cast<char>(page.at(row, column).character);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Row `row` (1 to 25) of the text page as its character codes, all 80 cells
// of the row, the blanks at its end dropped.
inline std::string RowTextOf(machine::Machine& machine, int row) { return RowText(PageOf(machine), row); }

// Every row of the text page from row 1 to `last_row` that holds something,
// read as wide as the page is (40 or 80 columns), the blanks at its end
// dropped: what a test of a program's output compares.
inline std::vector<std::string> ShownRows(machine::Machine& machine, int last_row = machine::kTextRows) {
  const machine::TextPage page = PageOf(machine);
  std::vector<std::string> rows;
  for (int row = 1; row <= last_row; ++row) {
    std::string text = RowText(page, row, page.column_count());
    if (!text.empty()) rows.push_back(std::move(text));
  }
  return rows;
}

// Rows (or a program's lines) as one text, each ended by a newline, for a
// message.
inline std::string Joined(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  return all;
}

// The cursor's place as (row, column).
inline std::pair<int, int> CursorOf(machine::Machine& machine) {
  const machine::TextPage page = PageOf(machine);
  return {page.cursor_row, page.cursor_column};
}

inline std::uint32_t BellRings(machine::Machine& machine) {
  machine::Machine::Lock m(machine);
  return machine::Bell(m).Rings();
}

// Runs `edit` on the text memory, as a program poking the video memory.
template <typename Edit>
void EditText(machine::Machine& machine, Edit edit) {
  machine::Machine::Lock m(machine);
  machine::TextMemory text(m);
  edit(text);
}

}  // namespace tavolin::testing
