// Small helpers for building course texts (code page 437 byte strings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavolin {

// `piece` written `count` times: Repeat("═"_cp, 74) for a frame edge.
inline std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The capital of a code page 437 accented small letter that has one in the
// code page (ä gives Ä; â, which has none, stays): how DOS folds file names
// and how the interpreter folds the course's letters in names.
constexpr std::uint8_t AccentedCapital(std::uint8_t code) {
  switch (code) {
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return code;
  }
}

// ASCII letters and their capitals, as BASIC folds keywords, names, device
// names and the letters of the PLAY and DRAW languages (the course's
// accented letters fold through AccentedCapital).
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char AsciiCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline std::string AsciiCapitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiCapital(c);
  return out;
}

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Joining course texts: the _cp literals are string_views.
inline std::string operator+(std::string_view left, const std::string& right) {
  std::string out(left);
  out += right;
  return out;
}
inline std::string operator+(std::string left, std::string_view right) {
  left += right;
  return left;
}

}  // namespace tavolin
