#include "runtime/screen_row_editor.h"

#include <algorithm>

#include "machine/pc_keyboard.h"

namespace tavolin {

using machine::CursorShape;
using machine::CursorVisibility;
using machine::ExtendedKey;
using machine::Machine;
using machine::TextMemory;

namespace {

constexpr std::size_t kMaxAnswer = 255;
constexpr std::uint8_t kBlank = ' ';

}  // namespace

std::string ScreenRowEditor::Read() {
  CursorVisibility found_visibility;
  CursorShape found_shape;
  {
    Machine::Lock m(console_.machine_);
    const TextMemory text(m);
    found_visibility = text.cursor_visibility();
    found_shape = text.cursor_shape();
    row_ = text.Cursor().row;
    start_column_ = text.Cursor().column;
    columns_ = text.Columns();
  }
  column_ = start_column_;
  console_.pending_wrap_ = false;
  for (;;) {
    console_.SetCursorMark(CursorVisibility::Shown,
                           insert_mode_ ? CursorShape::HalfBlock : CursorShape::Underline);
    const std::uint16_t word = console_.WaitForKey();
    Machine::Lock m(console_.machine_);
    TextMemory text(m);
    text.SetCursorVisibility(CursorVisibility::Hidden);
    const Edit edit = Take(word, text);
    text.MoveCursor(row_, column_);
    if (edit == Edit::Abandoned) {
      text.SetCursorMark(found_visibility, found_shape);
      throw InputInterrupted{InputInterrupted::Cause::Escape};
    }
    if (edit == Edit::Done) {
      text.SetCursorMark(found_visibility, found_shape);
      return Answer(text);
    }
  }
}

ScreenRowEditor::Edit ScreenRowEditor::Take(std::uint16_t word, TextMemory& text) {
  const std::uint8_t code = machine::CodeOf(word);
  switch (code) {
    case machine::control::kCarriageReturn:
      return Edit::Done;
    case machine::control::kBackspace:
      Backspace(text);
      return Edit::Continue;
    case machine::control::kLineFeed:  // Ctrl+Enter: ignored
      return Edit::Continue;
    case machine::control::kEsc:
      if (console_.interrupt_keys() == InterruptKeys::Interpreter) return Escape(text);
      TypeCharacter(code, text);
      return Edit::Continue;
    case 0:
      break;
    default:
      TypeCharacter(code, text);
      return Edit::Continue;
  }
  switch (machine::ScanOf(word)) {
    case machine::ScanOf(ExtendedKey::Left): Left(); break;
    case machine::ScanOf(ExtendedKey::Right): Right(); break;
    case machine::ScanOf(ExtendedKey::Home): Home(); break;
    case machine::ScanOf(ExtendedKey::End): End(text); break;
    case machine::ScanOf(ExtendedKey::Insert): ToggleInsert(); break;
    case machine::ScanOf(ExtendedKey::Delete): Delete(text); break;
    default: break;
  }
  return Edit::Continue;
}

void ScreenRowEditor::TypeCharacter(std::uint8_t code, TextMemory& text) {
  const std::uint8_t attribute = console_.attribute();
  if (insert_mode_) text.ShiftRow(row_, column_, -1, attribute);
  text.Put(row_, column_, {code, attribute});
  if (column_ < columns_) ++column_;
}

void ScreenRowEditor::Backspace(TextMemory& text) {
  if (column_ <= start_column_) return;
  --column_;
  Delete(text);
}

void ScreenRowEditor::Delete(TextMemory& text) { text.ShiftRow(row_, column_, 1, console_.attribute()); }

void ScreenRowEditor::Left() {
  if (column_ > start_column_) --column_;
}

void ScreenRowEditor::Right() {
  if (column_ < columns_) ++column_;
}

void ScreenRowEditor::Home() { column_ = start_column_; }

void ScreenRowEditor::End(const TextMemory& text) {
  column_ = std::min(std::max(LastUsedColumn(text) + 1, start_column_), columns_);
}

void ScreenRowEditor::ToggleInsert() { insert_mode_ = !insert_mode_; }

ScreenRowEditor::Edit ScreenRowEditor::Escape(TextMemory& text) {
  const bool empty = LastUsedColumn(text) < start_column_;
  column_ = start_column_;
  if (empty) return Edit::Abandoned;
  for (int c = start_column_; c <= columns_; ++c) text.Put(row_, c, {kBlank, console_.attribute()});
  return Edit::Continue;
}

int ScreenRowEditor::LastUsedColumn(const TextMemory& text) const {
  int last = columns_;
  while (last >= start_column_ && text.At(row_, last).character == kBlank) --last;
  return last;
}

std::string ScreenRowEditor::Answer(const TextMemory& text) const {
  const int last = LastUsedColumn(text);
  std::string answer;
  for (int c = start_column_; c <= last && answer.size() < kMaxAnswer; ++c) {
    const std::uint8_t character = text.At(row_, c).character;
    if (character == machine::control::kEndOfText) break;
    if (character == 0) continue;
    answer += static_cast<char>(character);
  }
  return answer;
}

}  // namespace tavolin
