#include "runtime/text_console.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/process.h"

namespace tavolin {

using platform::CursorShape;
using platform::CursorVisibility;
using platform::Machine;
using platform::MachineSegment;
using platform::ProgramState;

namespace {

constexpr int kWindowBottom = 24;  // the text window is rows 1 to 24
constexpr std::size_t kMaxAnswer = 255;
constexpr std::uint8_t kBlank = ' ';
// How long a program waiting for a key sleeps at most before it looks at the
// keyboard again without being woken; a key wakes it at once.
constexpr int kKeyWaitSliceMs = 100;
constexpr int kInkeyIdleSliceMs = 5;

int Columns(const MachineSegment& m) { return m.video.columns == 40 ? 40 : 80; }

platform::Cell& CellAt(MachineSegment& m, int row, int column) {
  return m.video.text[row - 1][column - 1];
}

void ScrollRows(MachineSegment& m, int last_row, std::uint8_t fill_attribute) {
  auto& text = m.video.text;
  for (int row = 1; row < last_row; ++row) {
    std::copy(std::begin(text[row]), std::end(text[row]), std::begin(text[row - 1]));
  }
  for (auto& cell : text[last_row - 1]) cell = {kBlank, fill_attribute};
}

}  // namespace

TextConsole::TextConsole(Machine& machine, LineEditStyle style, int program_place)
    : machine_(machine), style_(style), program_place_(program_place) {
  Machine::Lock m(machine_);
  start_visibility_ = m->video.cursor_visibility;
  start_shape_ = m->video.cursor_shape;
  // A program starts with the cursor mark hidden.
  m->video.cursor_visibility = CursorVisibility::Hidden;
  m.ScreenChanged();
}

void TextConsole::Cls() {
  LeavePolling();
  Machine::Lock m(machine_);
  ClsLocked(*m);
  m.ScreenChanged();
}

void TextConsole::ClsLocked(MachineSegment& m) {
  for (int row = 1; row <= kWindowBottom; ++row) {
    for (auto& cell : m.video.text[row - 1]) cell = {kBlank, attribute_};
  }
  m.video.cursor_row = 1;
  m.video.cursor_column = 1;
  pending_wrap_ = false;
}

void TextConsole::Color(int foreground, int background) {
  LeavePolling();
  attribute_ = static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                         ((foreground & 16) ? 128 : 0));
}

void TextConsole::Locate(int row, int column) {
  LeavePolling();
  Machine::Lock m(machine_);
  LocateLocked(*m, row, column);
  m.ScreenChanged();
}

void TextConsole::Locate(int row, int column, int cursor_visible) {
  LeavePolling();
  Machine::Lock m(machine_);
  LocateLocked(*m, row, column);
  m->video.cursor_visibility = cursor_visible != 0 ? CursorVisibility::Shown : CursorVisibility::Hidden;
  m.ScreenChanged();
}

void TextConsole::LocateLocked(MachineSegment& m, int row, int column) {
  // Outside the screen: the nearest cell on it.
  m.video.cursor_row = static_cast<std::uint8_t>(std::clamp(row, 1, platform::kTextRows));
  m.video.cursor_column = static_cast<std::uint8_t>(std::clamp(column, 1, Columns(m)));
  pending_wrap_ = false;
}

void TextConsole::Print(std::string_view text) {
  LeavePolling();
  Machine::Lock m(machine_);
  BreakBeforeLongText(*m, text.size());
  WriteText(*m, text);
  m.ScreenChanged();
}

void TextConsole::PrintNumber(double number) { Print(FormatBasicNumber(number)); }

void TextConsole::NewLine() {
  LeavePolling();
  Machine::Lock m(machine_);
  LineEndLocked(*m);
  m.ScreenChanged();
}

void TextConsole::BreakBeforeLongText(MachineSegment& m, std::size_t length) {
  // Compiled programs start a new row rather than split a text that does not
  // fit in the rest of the row.
  if (style_ != LineEditStyle::Buffer || length == 0) return;
  if (m.video.cursor_column - 1 + length > static_cast<std::size_t>(Columns(m))) {
    LineEndLocked(m);
  }
}

void TextConsole::WriteText(MachineSegment& m, std::string_view text) {
  for (const char byte : text) WriteCharacter(m, static_cast<std::uint8_t>(byte));
}

void TextConsole::LineEndLocked(MachineSegment& m) {
  m.video.cursor_column = 1;
  if (m.video.cursor_row >= kWindowBottom) {
    ScrollRows(m, kWindowBottom, attribute_);
    m.video.cursor_row = kWindowBottom;
  } else {
    ++m.video.cursor_row;
  }
  pending_wrap_ = false;
}

void TextConsole::WriteCharacter(MachineSegment& m, std::uint8_t code) {
  const int columns = Columns(m);
  auto& row = m.video.cursor_row;
  auto& column = m.video.cursor_column;
  const bool control = code == 7 || code == 10 || code == 11 || code == 12 || code == 13 ||
                       (code >= 28 && code <= 31);
  if (!control && pending_wrap_ && column == columns) LineEndLocked(m);
  switch (code) {
    case 7:
      ++m.bell_count;
      return;
    case 9:
      // Blanks up to the next tab stop (columns 9, 17, ... 73); past the last
      // column the cursor stays in it with the wrap pending.
      do {
        CellAt(m, row, column) = {kBlank, attribute_};
        if (column == columns) {
          pending_wrap_ = true;
          return;
        }
        ++column;
      } while ((column - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      LineEndLocked(m);
      return;
    case 11:
      row = 1;
      column = 1;
      pending_wrap_ = false;
      return;
    case 12:
      ClsLocked(m);
      return;
    case 28:
      if (column < columns) {
        ++column;
      } else if (row < kWindowBottom) {
        ++row;
        column = 1;
      }
      pending_wrap_ = false;
      return;
    case 29:
      if (column > 1) {
        --column;
      } else if (row > 1) {
        --row;
        column = static_cast<std::uint8_t>(columns);
      }
      pending_wrap_ = false;
      return;
    case 30:
      if (row > 1) --row;
      pending_wrap_ = false;
      return;
    case 31:
      if (row < kWindowBottom) ++row;
      pending_wrap_ = false;
      return;
    default:
      break;
  }
  CellAt(m, row, column) = {code, attribute_};
  if (column == columns) {
    pending_wrap_ = true;
  } else {
    ++column;
  }
}

std::string TextConsole::Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

// --- keyboard ---------------------------------------------------------------

void TextConsole::LeavePolling() {
  if (!inkey_idle_) return;
  inkey_idle_ = false;
  machine_.SetProgramState(program_place_, ProgramState::Running);
}

bool TextConsole::TakeKey(Machine::Lock& m, std::uint16_t& word, KeyWait wait) {
  auto& queue = m->keys;
  const bool breaking = m->break_requests > 0;
  const bool waiting = !breaking && queue.head == queue.tail;
  // The program counts as waiting for a key only while it blocks for one or
  // polls again and again in a loop; it runs from the moment it takes a key
  // (or the Break).
  if (program_place_ >= 0 && static_cast<std::uint32_t>(program_place_) < m->program_count) {
    const auto state = waiting && wait == KeyWait::Waiting ? ProgramState::WaitingForKey
                                                           : ProgramState::Running;
    if (m->programs[program_place_].state != state) {
      m->programs[program_place_].state = state;
      m.InputChanged();
    }
  }
  if (breaking) {
    --m->break_requests;
    m.InputChanged();
    throw ProgramEnd{};
  }
  if (waiting) return false;
  word = queue.words[queue.head % platform::kKeyQueueSize];
  ++queue.head;
  m.InputChanged();
  // GW-BASIC stops a program on Ctrl+C whenever it looks at the keyboard.
  if (style_ == LineEditStyle::ScreenRow && (word & 0xFF) == 3) throw ProgramEnd{};
  return true;
}

std::uint16_t TextConsole::WaitForKey() {
  for (;;) {
    std::uint32_t seen = 0;
    {
      Machine::Lock m(machine_);
      std::uint16_t word = 0;
      if (TakeKey(m, word, KeyWait::Waiting)) return word;
      seen = m->input_generation.load(std::memory_order_acquire);
    }
    Machine::WaitForChange(machine_.segment().input_generation, seen, kKeyWaitSliceMs);
    // A program whose parent has gone (killed, or crashed) would wait for
    // keys forever on a screen nobody shows: it ends too.
    if (platform::ParentHasEnded()) throw ProgramEnd{};
  }
}

bool TextConsole::PollsStepped() {
  Machine::Lock m(machine_);
  return m->key_polls == platform::KeyPolls::Stepped;
}

bool TextConsole::PollKey(std::uint16_t& word) {
  if (inkey_idle_) {
    // A polling loop: sleep until a key arrives, but only for a moment, so
    // the loop stays responsive and does not burn a core.
    Machine::WaitForChange(machine_.segment().input_generation, inkey_idle_generation_,
                           kInkeyIdleSliceMs);
    if (platform::ParentHasEnded()) throw ProgramEnd{};
  }
  Machine::Lock m(machine_);
  if (!TakeKey(m, word, inkey_idle_ ? KeyWait::Waiting : KeyWait::Polling)) {
    inkey_idle_ = true;
    inkey_idle_generation_ = m->input_generation.load(std::memory_order_acquire);
    return false;
  }
  inkey_idle_ = false;
  return true;
}

bool TextConsole::PollKeyStepped(std::uint16_t& word) {
  // The poll holds as a key wait does, until a key arrives or the driver
  // lets one empty poll through.
  for (;;) {
    std::uint32_t seen = 0;
    {
      Machine::Lock m(machine_);
      if (TakeKey(m, word, KeyWait::Waiting)) return true;
      if (m->polls_let_through > 0) {
        --m->polls_let_through;
        if (program_place_ >= 0 && static_cast<std::uint32_t>(program_place_) < m->program_count) {
          m->programs[program_place_].state = ProgramState::Running;
        }
        m.InputChanged();
        return false;
      }
      seen = m->input_generation.load(std::memory_order_acquire);
    }
    Machine::WaitForChange(machine_.segment().input_generation, seen, kKeyWaitSliceMs);
    if (platform::ParentHasEnded()) throw ProgramEnd{};
  }
}

std::string TextConsole::Inkey() {
  std::uint16_t word = 0;
  const bool got_key = PollsStepped() ? PollKeyStepped(word) : PollKey(word);
  if (!got_key) return {};
  const char code = static_cast<char>(word & 0xFF);
  if (code != 0) return std::string(1, code);
  return std::string{'\0', static_cast<char>(word >> 8)};
}

void TextConsole::Delay(std::chrono::milliseconds duration) {
  LeavePolling();
  if (PollsStepped()) return;
  std::this_thread::sleep_for(duration);
}

void TextConsole::SetCursorMark(CursorVisibility visibility, CursorShape shape) {
  Machine::Lock m(machine_);
  if (m->video.cursor_visibility != visibility || m->video.cursor_shape != shape) {
    m->video.cursor_visibility = visibility;
    m->video.cursor_shape = shape;
    m.ScreenChanged();
  }
}

void TextConsole::RestoreStartCursor() { SetCursorMark(start_visibility_, start_shape_); }

void TextConsole::ShowInputCursor() { SetCursorMark(CursorVisibility::Shown, CursorShape::Underline); }

void TextConsole::MoveOutOfRow25() {
  Machine::Lock m(machine_);
  if (m->video.cursor_row < platform::kTextRows) return;
  // As DOS scrolls at the bottom of the screen: the new row takes the
  // attribute found under the cursor.
  const std::uint8_t fill = CellAt(*m, platform::kTextRows, m->video.cursor_column).attribute;
  ScrollRows(*m, platform::kTextRows, fill);
  m->video.cursor_row = kWindowBottom;
  pending_wrap_ = false;
  m.ScreenChanged();
}

// --- line input -------------------------------------------------------------

std::string TextConsole::LineInput(std::string_view prompt, LineEnd line_end) {
  Print(prompt);
  std::string answer = style_ == LineEditStyle::ScreenRow ? ReadScreenRow() : ReadBuffer();
  if (line_end == LineEnd::NewLine) NewLine();
  return answer;
}

std::string TextConsole::ReadScreenRow() {
  CursorVisibility found_visibility;
  CursorShape found_shape;
  int row;
  int start_column;
  int columns;
  {
    Machine::Lock m(machine_);
    found_visibility = m->video.cursor_visibility;
    found_shape = m->video.cursor_shape;
    row = m->video.cursor_row;
    start_column = m->video.cursor_column;
    columns = Columns(*m);
  }
  pending_wrap_ = false;
  bool insert_mode = false;
  int column = start_column;
  for (;;) {
    SetCursorMark(CursorVisibility::Shown, insert_mode ? CursorShape::HalfBlock : CursorShape::Underline);
    const std::uint16_t word = WaitForKey();
    Machine::Lock m(machine_);
    m->video.cursor_visibility = CursorVisibility::Hidden;
    auto& cells = m->video.text[row - 1];
    const auto erase_at_cursor = [&] {
      for (int c = column; c < columns; ++c) cells[c - 1] = {cells[c].character, attribute_};
      cells[columns - 1] = {kBlank, attribute_};
    };
    const std::uint8_t code = word & 0xFF;
    const std::uint8_t scan = word >> 8;
    bool done = false;
    if (code == 13) {
      done = true;
    } else if (code == 8) {
      if (column > start_column) {
        --column;
        erase_at_cursor();
      }
    } else if (code == 10) {
      // Ctrl+Enter: ignored
    } else if (code != 0) {
      if (insert_mode) {
        // Column 79 moves to 80 first; what stood in column 80 is lost.
        for (int c = columns; c > column; --c) cells[c - 1] = {cells[c - 2].character, attribute_};
      }
      cells[column - 1] = {code, attribute_};
      if (column < columns) ++column;
    } else {
      switch (scan) {
        case keys::kScanLeft:
          if (column > start_column) --column;
          break;
        case keys::kScanRight:
          if (column < columns) ++column;
          break;
        case keys::kScanHome:
          column = start_column;
          break;
        case keys::kScanEnd: {
          int last = columns;
          while (last >= start_column && cells[last - 1].character == kBlank) --last;
          column = std::min(std::max(last + 1, start_column), columns);
          break;
        }
        case keys::kScanInsert:
          insert_mode = !insert_mode;
          break;
        case keys::kScanDelete:
          erase_at_cursor();
          break;
        default:
          break;
      }
    }
    m->video.cursor_column = static_cast<std::uint8_t>(column);
    m.ScreenChanged();
    if (!done) continue;

    // The answer is what stands on the row from the start column to its last
    // non-blank character, whoever put it there.
    int last = columns;
    while (last >= start_column && cells[last - 1].character == kBlank) --last;
    std::string answer;
    for (int c = start_column; c <= last && answer.size() < kMaxAnswer; ++c) {
      const std::uint8_t character = cells[c - 1].character;
      if (character == 26) break;  // Ctrl+Z ends the text
      if (character == 0) continue;
      answer += static_cast<char>(character);
    }
    m->video.cursor_visibility = found_visibility;
    m->video.cursor_shape = found_shape;
    return answer;
  }
}

std::string TextConsole::ReadBuffer() {
  CursorVisibility found_visibility;
  CursorShape found_shape;
  {
    Machine::Lock m(machine_);
    found_visibility = m->video.cursor_visibility;
    found_shape = m->video.cursor_shape;
  }
  std::string buffer;
  const auto erase_last = [&](MachineSegment& m) {
    buffer.pop_back();
    // Cursor left, blank, cursor left: the cell of the last character.
    if (!pending_wrap_) {
      if (m.video.cursor_column > 1) {
        --m.video.cursor_column;
      } else if (m.video.cursor_row > 1) {
        --m.video.cursor_row;
        m.video.cursor_column = static_cast<std::uint8_t>(Columns(m));
      }
    }
    pending_wrap_ = false;
    CellAt(m, m.video.cursor_row, m.video.cursor_column) = {kBlank, attribute_};
  };
  for (;;) {
    SetCursorMark(CursorVisibility::Shown, CursorShape::Underline);
    const std::uint16_t word = WaitForKey();
    const std::uint8_t code = word & 0xFF;
    const std::uint8_t scan = word >> 8;
    if (code == 13) break;
    Machine::Lock m(machine_);
    if (code >= 32 && code <= 254) {
      if (buffer.size() < kMaxAnswer) {
        buffer += static_cast<char>(code);
        WriteCharacter(*m, code);
      }
    } else if (code == 8 || (code == 0 && scan == keys::kScanLeft)) {
      if (!buffer.empty()) erase_last(*m);
    } else if (code == 27) {
      while (!buffer.empty()) erase_last(*m);
    }
    m.ScreenChanged();
  }
  Machine::Lock m(machine_);
  m->video.cursor_visibility = found_visibility;
  m->video.cursor_shape = found_shape;
  m.ScreenChanged();
  return buffer;
}

// --- numbers ----------------------------------------------------------------

double ReadBasicNumber(std::string_view text, std::size_t& position) {
  std::size_t& p = position;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  const auto skip_blanks = [&] {
    while (at(p) == ' ') ++p;
  };
  bool negative = false;
  for (;;) {
    skip_blanks();
    if (at(p) == '-') {
      negative = !negative;
    } else if (at(p) != '+') {
      break;
    }
    ++p;
  }
  double value = 0;
  if (at(p) == '&' && (at(p + 1) == 'H' || at(p + 1) == 'h')) {
    p += 2;
    for (;;) {
      skip_blanks();
      const char c = at(p);
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        break;
      }
      value = value * 16 + digit;
      ++p;
    }
    // BASIC's hexadecimal constants are 16-bit integers.
    if (value >= 32768 && value <= 65535) value -= 65536;
  } else {
    std::string normal;
    bool point = false;
    for (;;) {
      skip_blanks();
      const char c = at(p);
      if (c >= '0' && c <= '9') {
        normal += c;
      } else if (c == '.' && !point) {
        point = true;
        normal += c;
      } else {
        break;
      }
      ++p;
    }
    if (at(p) == 'E' || at(p) == 'e') {
      std::size_t q = p + 1;
      std::string exponent = "e";
      while (at(q) == ' ') ++q;
      if (at(q) == '+' || at(q) == '-') exponent += text[q++];
      std::string digits;
      for (;;) {
        while (at(q) == ' ') ++q;
        if (at(q) < '0' || at(q) > '9') break;
        digits += text[q++];
      }
      if (!normal.empty()) {
        normal += exponent + (digits.empty() ? "0" : digits);
        p = q;
      }
    }
    if (normal.empty() || normal == ".") return 0;
    if (normal.front() == '.') normal.insert(normal.begin(), '0');
    value = std::strtod(normal.c_str(), nullptr);
  }
  if (!std::isfinite(value) || value > FLT_MAX) value = FLT_MAX;
  return negative ? -value : value;
}

std::string FormatBasicNumber(double number) {
  const float single = static_cast<float>(number);
  if (single == 0 || !std::isfinite(single)) return " 0 ";
  std::string out = single < 0 ? "-" : " ";
  char scientific[32];
  std::snprintf(scientific, sizeof(scientific), "%.6e", std::fabs(static_cast<double>(single)));
  // "d.dddddde+XX": seven significant digits and the decimal exponent.
  std::string digits;
  digits += scientific[0];
  digits.append(scientific + 2, scientific + 8);
  const int exponent = std::atoi(scientific + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const int leading_zeros = exponent < 0 ? -exponent - 1 : 0;
  if (exponent >= 7 || (exponent < 0 && leading_zeros + count > 7)) {
    out += digits[0];
    if (count > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof(tail), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (exponent >= 0) {
    if (count <= exponent + 1) {
      out += digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out += "." + std::string(static_cast<std::size_t>(leading_zeros), '0') + digits;
  }
  return out + " ";
}

// --- numeric input -----------------------------------------------------------

float TextConsole::Input(std::string_view prompt, QuestionMark question_mark) {
  std::string line = LineInput(question_mark == QuestionMark::Add
                                   ? std::string(prompt) + "? "
                                   : std::string(prompt));
  std::string_view text = line;
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  if (text.front() == '"') {
    text.remove_prefix(1);
    text = text.substr(0, text.find('"'));
  } else {
    text = text.substr(0, text.find(','));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  std::size_t position = 0;
  return static_cast<float>(ReadBasicNumber(text, position));
}

std::vector<float> TextConsole::Input(std::string_view prompt, QuestionMark question_mark,
                                      int count) {
  std::string line = LineInput(question_mark == QuestionMark::Add
                                   ? std::string(prompt) + "? "
                                   : std::string(prompt));
  std::vector<float> values;
  std::size_t position = 0;
  for (int i = 0; i < count; ++i) {
    while (position < line.size() && line[position] == ' ') ++position;
    values.push_back(static_cast<float>(ReadBasicNumber(line, position)));
    while (position < line.size() && line[position] == ' ') ++position;
    if (position < line.size() && line[position] == ',') ++position;
  }
  return values;
}

}  // namespace tavolin
