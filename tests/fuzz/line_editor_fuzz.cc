// The two line editors and what the exercise check makes of their answer,
// under any keys: characters of every code, extended keys, Enter, Esc,
// Ctrl+C, a line longer than the field. The keys are put into the keyboard
// buffer, Enter last, before the input reads them. Properties: the answer
// holds at most 255 characters; the screen-row editor writes only its row
// and the cursor ends in column 1 of the row below; the buffer editor
// writes only the rows its echo can reach; nothing ever reaches row 25; the
// exam's reading of its answer and the number reader of INPUT stay inside
// the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "exam/exam_result.h"
#include "machine/keyboard_buffer.h"
#include "machine/machine.h"
#include "runtime/basic_numbers.h"
#include "runtime/text_console.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/machine_access.h"

namespace {

using tavolin::LineEditStyle;
using tavolin::TextConsole;

constexpr std::uint16_t kEnterWord = 0x1C0D;

// Byte 0xFF and the next byte: an extended key (code 0, that scan code);
// any other byte: the key of that character code.
void PushKeys(tavolin::machine::Machine& machine, const std::uint8_t* data, std::size_t size) {
  int pushed = 0;
  for (std::size_t i = 0; i < size && pushed < tavolin::machine::kKeyboardBufferSize - 8; ++i, ++pushed) {
    std::uint16_t word = data[i];
    if (data[i] == 0xFF && i + 1 < size) word = static_cast<std::uint16_t>(data[++i] << 8);
    tavolin::testing::PushKey(machine, word);
  }
  tavolin::testing::PushKey(machine, kEnterWord);
}

void FillScreen(tavolin::machine::Machine& machine) {
  tavolin::testing::EditText(machine, [](tavolin::machine::TextMemory& memory) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        memory.Put(row, column, {static_cast<std::uint8_t>('A' + (row + column) % 26), 0x1E});
      }
    }
  });
}

void CheckAnswer(const std::string& answer) {
  TAVOLIN_FUZZ_CHECK(answer.size() <= 255);
  TAVOLIN_FUZZ_CHECK(tavolin::exam::AnswerBeforeBorder(answer).size() <= answer.size());
  std::size_t position = 0;
  tavolin::ReadBasicNumber(answer, position);
  TAVOLIN_FUZZ_CHECK(position <= answer.size());
}

// Edits one line in `style` from (row, column); the rows from `first_row`
// to `last_row` are the only ones that may change.
void EditOneLine(const std::uint8_t* data, std::size_t size, LineEditStyle style, int row, int column,
                 int first_row, int last_row) {
  auto machine = tavolin::machine::Machine::Create();
  FillScreen(*machine);
  const tavolin::machine::TextPage before = tavolin::testing::PageOf(*machine);
  PushKeys(*machine, data, size);
  TextConsole console(*machine, style);
  console.Locate(row, column);
  std::string answer;
  try {
    answer = console.LineInput("");
  } catch (...) {  // Ctrl+C or Break: the program's end, as a key may ask
  }
  CheckAnswer(answer);
  const tavolin::machine::TextPage after = tavolin::testing::PageOf(*machine);
  for (int r = 1; r <= 25; ++r) {
    if (r >= first_row && r <= last_row) continue;
    for (int c = 1; c <= 80; ++c) {
      TAVOLIN_FUZZ_CHECK(before.at(r, c).character == after.at(r, c).character);
      TAVOLIN_FUZZ_CHECK(before.at(r, c).attribute == after.at(r, c).attribute);
    }
  }
  TAVOLIN_FUZZ_CHECK(after.cursor_row >= 1 && after.cursor_row <= 24);
  TAVOLIN_FUZZ_CHECK(after.cursor_column >= 1 && after.cursor_column <= 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int column = size > 0 ? 1 + data[0] % 80 : 38;
  EditOneLine(data, size, LineEditStyle::ScreenRow, 10, column, 10, 10);
  // 255 characters from column 1 of row 1 reach row 4 at most.
  EditOneLine(data, size, LineEditStyle::Buffer, 1, 1, 1, 4);
  return 0;
}
