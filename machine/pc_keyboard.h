// The PC keyboard and the control codes of its character set: one
// definition for everyone who makes, reads or names keys (the terminal's
// key decoder, the console's line editors, the test driver).
//
// The keyboard BIOS delivers one 16-bit word per key: the scan code in the
// high byte and the character code in the low byte. Keys without a
// character (arrows, Home, F1 ...) have character 0, so that INKEY$ sees
// code 0 followed by the scan code; with Shift, Ctrl or Alt held they give
// scan codes of their own. Character keys give their code page 437 code
// with the scan code of the key it is on (US layout, as the BIOS reports
// it whatever the keyboard says on its caps).
//
// The control codes 0 to 31 are both keys (Ctrl+letter, Enter, Esc) and
// instructions to the teletype output that PRINT uses: TeletypeActionOf
// says which codes it carries out and what it does with them; all others
// are written as the glyph of their code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavolin::machine {

constexpr std::uint16_t KeyWord(int scan, int code) {
  return static_cast<std::uint16_t>((scan & 0xFF) << 8 | (code & 0xFF));
}
constexpr std::uint8_t ScanOf(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
constexpr std::uint8_t CodeOf(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

// --- control codes ------------------------------------------------------------

namespace control {
inline constexpr std::uint8_t kCtrlC = 3;           // ends a GW-BASIC program looking at the keyboard
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;       // Ctrl+Enter
inline constexpr std::uint8_t kHome = 11;           // the teletype's cursor home
inline constexpr std::uint8_t kFormFeed = 12;       // the teletype's screen clear
inline constexpr std::uint8_t kCarriageReturn = 13; // Enter
inline constexpr std::uint8_t kEndOfText = 26;      // Ctrl+Z: the end of a text
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kCursorRight = 28;
inline constexpr std::uint8_t kCursorLeft = 29;
inline constexpr std::uint8_t kCursorUp = 30;
inline constexpr std::uint8_t kCursorDown = 31;
}  // namespace control

// What the teletype output does with a code.
enum class TeletypeAction : std::uint8_t {
  Glyph,        // writes the code's glyph into the cell at the cursor
  Bell,         // sounds the bell
  Tab,          // blanks up to the next tab stop
  LineEnd,      // 10 and 13: to the start of the next row, scrolling
  Home,         // to row 1, column 1
  ClearScreen,  // clears the text window
  CursorRight,
  CursorLeft,
  CursorUp,
  CursorDown,
};

constexpr TeletypeAction TeletypeActionOf(std::uint8_t code) {
  switch (code) {
    case control::kBell: return TeletypeAction::Bell;
    case control::kTab: return TeletypeAction::Tab;
    case control::kLineFeed:
    case control::kCarriageReturn: return TeletypeAction::LineEnd;
    case control::kHome: return TeletypeAction::Home;
    case control::kFormFeed: return TeletypeAction::ClearScreen;
    case control::kCursorRight: return TeletypeAction::CursorRight;
    case control::kCursorLeft: return TeletypeAction::CursorLeft;
    case control::kCursorUp: return TeletypeAction::CursorUp;
    case control::kCursorDown: return TeletypeAction::CursorDown;
    default: return TeletypeAction::Glyph;
  }
}

// --- keys without a character -----------------------------------------------

enum class ExtendedKey : std::uint8_t {
  Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, BackTab, KeypadEnter,
};

// The scan code a PC keyboard gives for a key alone and with Shift, Ctrl or
// Alt held.
struct ExtendedKeyScans {
  std::uint8_t plain, shift, ctrl, alt;
};

inline constexpr ExtendedKeyScans kExtendedKeyScans[] = {
    /* Up */ {72, 72, 141, 152},       /* Down */ {80, 80, 145, 160},
    /* Right */ {77, 77, 116, 157},    /* Left */ {75, 75, 115, 155},
    /* Home */ {71, 71, 119, 151},     /* End */ {79, 79, 117, 159},
    /* PageUp */ {73, 73, 132, 153},   /* PageDown */ {81, 81, 118, 161},
    /* Insert */ {82, 82, 146, 162},   /* Delete */ {83, 83, 147, 163},
    /* F1 */ {59, 84, 94, 104},        /* F2 */ {60, 85, 95, 105},
    /* F3 */ {61, 86, 96, 106},        /* F4 */ {62, 87, 97, 107},
    /* F5 */ {63, 88, 98, 108},        /* F6 */ {64, 89, 99, 109},
    /* F7 */ {65, 90, 100, 110},       /* F8 */ {66, 91, 101, 111},
    /* F9 */ {67, 92, 102, 112},       /* F10 */ {68, 93, 103, 113},
    /* F11 */ {133, 135, 137, 139},    /* F12 */ {134, 136, 138, 140},
    /* BackTab */ {15, 15, 15, 15},    /* KeypadEnter */ {28, 28, 28, 28},
};

constexpr const ExtendedKeyScans& ScansOf(ExtendedKey key) {
  return kExtendedKeyScans[static_cast<int>(key)];
}
// The scan code of `key` pressed alone: what a line editor compares with.
constexpr std::uint8_t ScanOf(ExtendedKey key) { return ScansOf(key).plain; }
// The word of `key` pressed alone: character 0, its scan code.
constexpr std::uint16_t WordOf(ExtendedKey key) { return KeyWord(ScanOf(key), 0); }

// --- keys with a character --------------------------------------------------

// The character keys of the PC keyboard, unshifted and shifted, beginning at
// the scan code named.
struct KeyRow {
  std::uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};

inline constexpr KeyRow kKeyRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"}, {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", " "},
};

// The scan code of each printable ASCII character's key (0 for none).
inline constexpr std::array<std::uint8_t, 128> kAsciiScanCodes = [] {
  std::array<std::uint8_t, 128> scans{};
  for (const KeyRow& row : kKeyRows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      scans[static_cast<unsigned char>(row.plain[i])] = static_cast<std::uint8_t>(row.first_scan + i);
      scans[static_cast<unsigned char>(row.shifted[i])] = static_cast<std::uint8_t>(row.first_scan + i);
    }
  }
  return scans;
}();

// The keys that give the control codes 0 to 31: Ctrl+letter gives the
// letter's scan code with codes 1 to 26, except where the PC has a key of
// its own for the code.
inline constexpr std::array<std::uint16_t, 32> kControlWords = [] {
  std::array<std::uint16_t, 32> words{};
  words[0] = KeyWord(3, 0);  // Ctrl+@, as Ctrl+2 on the PC
  for (int code = 1; code <= 26; ++code) words[code] = KeyWord(kAsciiScanCodes['a' + code - 1], code);
  words[control::kBackspace] = KeyWord(14, control::kBackspace);
  words[control::kTab] = KeyWord(15, control::kTab);
  words[control::kLineFeed] = KeyWord(28, control::kLineFeed);  // Ctrl+Enter
  words[control::kCarriageReturn] = KeyWord(28, control::kCarriageReturn);  // Enter
  words[control::kEsc] = KeyWord(1, control::kEsc);
  words[29] = KeyWord(27, 29);  // Ctrl+]
  words[30] = KeyWord(7, 30);   // Ctrl+^
  words[31] = KeyWord(12, 31);  // Ctrl+_
  return words;
}();

inline constexpr std::uint16_t kEnterWord = kControlWords[control::kCarriageReturn];
inline constexpr std::uint16_t kCtrlEnterWord = kControlWords[control::kLineFeed];
inline constexpr std::uint16_t kEscWord = kControlWords[control::kEsc];
inline constexpr std::uint16_t kBackspaceWord = kControlWords[control::kBackspace];
inline constexpr std::uint16_t kTabWord = kControlWords[control::kTab];

// The word of the key that types code page 437 `code`: a control code's
// key, a printable ASCII character with its key's scan code, anything of the
// upper half (umlauts, typed with Alt and the keypad on a US keyboard) with
// scan code 0.
constexpr std::uint16_t CharacterWord(std::uint8_t code) {
  if (code < 32) return kControlWords[code];
  if (code < 128) return KeyWord(kAsciiScanCodes[code], code);
  return KeyWord(0, code);
}

}  // namespace tavolin::machine
