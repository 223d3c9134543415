// The line editor of GW-BASIC's interpreter: the typed line lives on the
// screen row itself and is read back from the row on Enter.
//
// The editor starts at the cursor, on the row of the prompt. Characters
// overwrite the cell under the cursor (or push the rest of the row right in
// insert mode, what stood in the last column is lost); Backspace and Delete
// pull the rest of the row left; the arrow keys, Home and End move along the
// row without going left of the start column; Ins switches insert mode, the
// cursor mark showing it as the lower half of the cell. On Enter the answer
// is what stands on the row from the start column to its last non-blank
// character, whoever put it there, up to a Ctrl+Z and at most 255
// characters. One method per key. Under InterruptKeys::Interpreter Esc
// erases what was typed, and on an empty line gives the line up
// (InputInterrupted), as in GW-BASIC's direct mode.
#pragma once

#include <cstdint>
#include <string>

#include "machine/text_memory.h"
#include "runtime/text_console.h"

namespace tavolin {

class ScreenRowEditor {
 public:
  explicit ScreenRowEditor(TextConsole& console) : console_(console) {}
  // Edits until Enter; the line read. The cursor mark is left as found.
  std::string Read();

 private:
  enum class Edit { Continue, Done, Abandoned };
  Edit Take(std::uint16_t word, machine::TextMemory& text);
  void TypeCharacter(std::uint8_t code, machine::TextMemory& text);
  void Backspace(machine::TextMemory& text);
  void Delete(machine::TextMemory& text);
  void Left();
  void Right();
  void Home();
  void End(const machine::TextMemory& text);
  void ToggleInsert();
  Edit Escape(machine::TextMemory& text);
  // The last non-blank column from the start column on (one left of the
  // start column when there is none).
  int LastUsedColumn(const machine::TextMemory& text) const;
  std::string Answer(const machine::TextMemory& text) const;

  TextConsole& console_;
  int row_ = 1;
  int start_column_ = 1;
  int columns_ = machine::kTextColumns;
  int column_ = 1;
  bool insert_mode_ = false;
};

}  // namespace tavolin
