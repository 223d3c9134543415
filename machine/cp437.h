// Code page 437: the character set of the PC text screen.
//
// Every text the course shows is a string of code page 437 bytes, one byte
// per cell. The table maps each of the 256 codes to the Unicode character of
// its glyph, including the pictures the PC shows for the control codes 1 to
// 31 and 127 (the smileys, card suits, arrows, the house). Codes 0 and 255
// show as blanks. Course texts are written in the source as UTF-8 and turned
// into code page 437 at compile time with the _cp suffix:
//
//   console.Print("  BITTE WÄHLEN SIE EINEN MENÜPUNKT : "_cp);
//
// so each text in the code reads as it appears on the screen. A character the
// code page lacks is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavolin::machine {

// Unicode code point of the glyph of each code page 437 code.
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ',    U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',    U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',    U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',    U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',    U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç',    U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É',    U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á',    U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░',    U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└',    U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨',    U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α',    U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',    U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};

// The code page 437 code whose glyph is `c`. Plain ASCII (including the
// control codes, which a text may carry on purpose) maps to itself; U+00A0
// and the blank both map to 32. Nothing for characters the code page lacks.
constexpr std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (c == U'\u00A0') return 255;
  if (c == U'β') return 225;  // German keyboards and fonts use both for ß
  // The pictures of the control codes (☺ ☻ ♥ ... ⌂) and the upper half.
  for (int code = 1; code < 255; ++code) {
    if ((code < 32 || code >= 127) && kCp437Glyphs[code] == c) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

// Decodes one UTF-8 character from `text` at `pos`, advancing `pos`. Returns
// U+FFFD for a malformed sequence (consuming one byte).
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    ++pos;
    return U'\uFFFD';
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return U'\uFFFD';
    }
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return value;
}

// Appends the UTF-8 form of `c` to `out`.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 of the glyph of each code page 437 byte of `cp437`.
std::string Cp437ToUtf8(std::string_view cp437);

// Code page 437 bytes for a UTF-8 text; characters the code page lacks become
// `replacement`.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

consteval std::size_t Cp437Length(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    DecodeUtf8(utf8, pos);
    ++count;
  }
  return count;
}

template <Utf8Literal Text>
struct Cp437Literal {
  static constexpr std::size_t kLength = Cp437Length(Text.view());
  static constexpr std::array<char, kLength + 1> kBytes = [] {
    std::array<char, kLength + 1> out{};
    std::size_t n = 0;
    const std::string_view utf8 = Text.view();
    for (std::size_t pos = 0; pos < utf8.size();) {
      const auto code = Cp437FromUnicode(DecodeUtf8(utf8, pos));
      if (!code) throw "character missing from code page 437";
      out[n++] = static_cast<char>(*code);
    }
    return out;
  }();
};

}  // namespace detail

namespace literals {

// "Grüße"_cp is the code page 437 byte string of the text, made at compile time.
template <detail::Utf8Literal Text>
constexpr std::string_view operator""_cp() {
  return {detail::Cp437Literal<Text>::kBytes.data(), detail::Cp437Literal<Text>::kLength};
}

}  // namespace literals

}  // namespace tavolin::machine
