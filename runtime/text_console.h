// The text console: the PC text screen and keyboard of a course program.
//
// The screen is the machine's video memory: 25 rows of 80 cells, each a code
// page 437 character and an attribute (foreground in bits 0-3, background in
// bits 4-6, blink in bit 7). Rows 1 to 24 are the text window that line ends
// scroll and Cls clears; row 25 lies outside it and only a program that
// places the cursor there writes it. The cursor position is part of the
// machine, so a program continues where the program before it stopped;
// the current attribute, the pending wrap and the cursor shape the program
// found at its start belong to this console, one per program.
//
// Writing follows the PC's teletype output: a character written in column 80
// leaves the cursor there with a pending wrap, and the next glyph first ends
// the line, so that exactly 80 characters and a line end advance one row.
//
// Two line editors, chosen per program as the BASIC dialect it was written
// in behaved:
//   LineEditStyle::ScreenRow  the typed line lives on the screen row itself
//                             and is read back from the row on Enter;
//   LineEditStyle::Buffer     a buffer of up to 255 characters, echoed.
// Inputs never complain: any line is accepted and a text without a number
// reads as 0.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace tavolin {

using namespace platform::literals;  // the _cp suffix for course texts

enum class LineEditStyle { ScreenRow, Buffer };
enum class LineEnd { NewLine, StayOnLine };
enum class QuestionMark { None, Add };

// Thrown to end the running program (ProgramLauncher::End, the Break key);
// caught where the program was started.
struct ProgramEnd {};

// Key words as the keyboard delivers them: scan code in the high byte, the
// character code in the low byte (0 for keys without a character).
namespace keys {
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;
inline constexpr std::uint16_t Extended(std::uint8_t scan) { return static_cast<std::uint16_t>(scan << 8); }
}  // namespace keys

class TextConsole {
 public:
  // The console of the program registered at `program_place` of the
  // machine's chain (-1 for none: tests that drive a console directly).
  TextConsole(platform::Machine& machine, LineEditStyle style, int program_place = -1);

  void Cls();
  void Color(int foreground, int background);
  void Locate(int row, int column);
  void Locate(int row, int column, int cursor_visible);
  void Print(std::string_view text);
  void PrintNumber(double number);
  void NewLine();
  std::string LineInput(std::string_view prompt, LineEnd line_end = LineEnd::NewLine);
  float Input(std::string_view prompt, QuestionMark question_mark = QuestionMark::None);
  std::vector<float> Input(std::string_view prompt, QuestionMark question_mark, int count);
  std::string Inkey();
  static std::string Chr(int code);
  // A fixed pause between two steps of an animation, in place of the empty
  // FOR loop a BASIC program counted: the program sleeps, using no CPU, and
  // does not read the keyboard. On a machine whose key polls the test
  // driver steps (platform::KeyPolls::Stepped) it passes at once.
  void Delay(std::chrono::milliseconds duration);

  // --- for the rest of the runtime ------------------------------------------
  LineEditStyle style() const { return style_; }
  std::uint8_t attribute() const { return attribute_; }
  platform::Machine& machine() { return machine_; }
  int program_place() const { return program_place_; }
  // The cursor shape and visibility this program found when it started.
  void RestoreStartCursor();
  // Shows the cursor mark in the input shape (after a child has returned).
  void ShowInputCursor();
  // If the cursor stands on row 25, the whole screen moves up one row and the
  // cursor goes to row 24, so that output begins inside the text window.
  void MoveOutOfRow25();
  // Forgets a pending wrap (the cursor may have been moved by a child).
  void ForgetPendingWrap() { pending_wrap_ = false; }
  // Waits for the next key word. Ends the program on Break, and on Ctrl+C
  // in a program of LineEditStyle::ScreenRow.
  std::uint16_t WaitForKey();

 private:
  void WriteText(platform::MachineSegment& m, std::string_view text);
  void WriteCharacter(platform::MachineSegment& m, std::uint8_t code);
  void LineEndLocked(platform::MachineSegment& m);
  void ClsLocked(platform::MachineSegment& m);
  void LocateLocked(platform::MachineSegment& m, int row, int column);
  void BreakBeforeLongText(platform::MachineSegment& m, std::size_t length);
  std::string ReadScreenRow();
  std::string ReadBuffer();
  enum class KeyWait { Waiting, Polling };
  // Takes a key, if any; ends the program on Break. `wait` says whether
  // finding none means the program now waits for a key.
  bool TakeKey(platform::Machine::Lock& m, std::uint16_t& word, KeyWait wait);
  // Inkey's poll as the machine paces it: false when it found no key.
  bool PollKey(std::uint16_t& word);
  bool PollKeyStepped(std::uint16_t& word);
  bool PollsStepped();
  // An Inkey loop has ended: the program runs again.
  void LeavePolling();
  void SetCursorMark(platform::CursorVisibility visibility, platform::CursorShape shape);

  platform::Machine& machine_;
  const LineEditStyle style_;
  const int program_place_;
  std::uint8_t attribute_ = 7;
  bool pending_wrap_ = false;
  platform::CursorVisibility start_visibility_;
  platform::CursorShape start_shape_;
  // Inkey found no key last time and nothing else happened since: the
  // next call may sleep until a key arrives (for at most a moment).
  bool inkey_idle_ = false;
  std::uint32_t inkey_idle_generation_ = 0;
};

// The number a BASIC program reads from `text` (see TextConsole::Input):
// signs, digits, a decimal point, an exponent, or &H and hexadecimal digits,
// blanks inside skipped, stopping at the first other character. `position`
// advances past what was read.
double ReadBasicNumber(std::string_view text, std::size_t& position);

// The text BASIC's PRINT writes for a single-precision number: a blank or
// "-", the digits (at most 7 significant, exponent form outside that), and a
// trailing blank.
std::string FormatBasicNumber(double number);

// PRINT "text" without a trailing semicolon: the text, then a line end.
inline void PrintRow(TextConsole& console, std::string_view text) {
  console.Print(text);
  console.NewLine();
}

}  // namespace tavolin
